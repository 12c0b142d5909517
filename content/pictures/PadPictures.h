#pragma once

#include <string>

#include "engine/render/Image.h"

namespace glissade {

// The board's pictures: floor and wall tiles, the wires of switch circuits and every floor
// pad. Like the rest of the game's pictures they are white or grey on transparent, for
// tinting.

// A wall tile, one unit square, and the relief that a wall casts on the floor below it: its
// front face and shadow, drawn under the wall tiles from a layer of the same cells.
inline constexpr const char* kWallPicture = "wall";
inline constexpr const char* kWallReliefPicture = "wall-relief";
// How far the relief reaches below its wall square, in units; its picture is this much
// taller than a square and is drawn with its top on the wall square's top.
inline constexpr float kWallReliefDepth = 0.32f;
inline constexpr const char* kFloorPicture = "floor";

// A wire square: kWirePicture + "-" + the mask of its wired edge neighbours (as a
// joined-up tilemap names them) draws the trace from the middle to each of them.
inline constexpr const char* kWirePicture = "wire";
std::string WirePictureName(int neighbourMask);
// The soft glow round a live wire, named and joined the same way.
inline constexpr const char* kWireGlowPicture = "wire-glow";

inline constexpr const char* kTargetPicture = "target";
// A switched-off target: the ring dashed and the middle hollow.
inline constexpr const char* kTargetOffPicture = "target-off";
// A switch, released (lever down) and pressed (lever up, its slot lit).
inline constexpr const char* kSwitchReleasedPicture = "switch-off";
inline constexpr const char* kSwitchPressedPicture = "switch-on";
inline constexpr const char* kStopPicture = "stop";
// The stop sign's outline alone, under a stopping rotation pad's arrow.
inline constexpr const char* kStopRingPicture = "stop-ring";
// A floor-coloured disc under a pad that may stand on a wire.
inline constexpr const char* kPadBackingPicture = "pad-backing";
inline constexpr const char* kZapperPicture = "zapper";
inline constexpr const char* kVortexPicture = "vortex";
// A cloner's plate and the dashed outline of the block it makes.
inline constexpr const char* kClonerPicture = "cloner";
inline constexpr const char* kClonerGhostPicture = "cloner-ghost";
// The arrow of a rotation pad that turns a block by `degrees` (counter-clockwise when
// positive): it curves the way the block turns and sweeps as far round as the turn does.
std::string RotatePictureName(int degrees);
// The open ring of arrows round a rotation pad that lets blocks slide on, chasing round
// the way the pad turns (counter-clockwise for a positive or zero turn).
inline constexpr const char* kPassRingPicture = "pass-ring";
std::string PassRingPictureName(int degrees);
// The final piece on the board, for tinting with the level's target colour.
inline constexpr const char* kQuintorPicture = "quintor";
// The round badge that shows which pad a resting block hides.
inline constexpr const char* kPadBadgePicture = "pad-badge";

// Paints the pictures above and adds them to `registry`.
void AddPadPictures(engine::PictureRegistry& registry);

}  // namespace glissade
