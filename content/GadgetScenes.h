#pragma once

// The scene side of the gadget table (core/model/GadgetTable.h): for each pad kind, the
// template its entity is made from and how its state is read back from a scene; for each
// gadget a block carries by a setting, what it adds to a block and how it is read back. The
// scene builder, the board snapshot and `glissade simulate` all go through here.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "content/LevelServices.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "theme/ColorScheme.h"

namespace glissade {

class Block;
class BotManager;
class ILevelCompletion;
class DragConstrainer;
class FloorPair;

// The state of a pad as a scene holds it.
struct ScenePadState {
    PadKind kind = PadKind::None;
    bool switchedOn = true;           // wired pads
    bool lit = false;                 // targets
    bool pressed = false;             // switches
    bool curtain = false;             // waiting, hidden, for the final curtain
    bool reached = false;             // the final piece
    float rotate = 0;                 // rotation pads: degrees
    bool stopping = false;            // rotation pads
    const FloorPair* pair = nullptr;  // paired pads
};

// What a pad's additions to the level are made from.
struct PadLevel {
    Block* playerBlock;  // the first block the player flicks, if any
    const ColorScheme& scheme;
    const GameAssets& assets;
    const LevelServices& services;
    engine::Handle<ILevelCompletion> completion;  // the level's controller
    engine::Handle<BotManager> bots;              // the bots' order, in a level with bots
};

// The parts of ScenePadState a report gives for a kind, in its order.
enum class PadField { Lit, SwitchedOn, Curtain, Reached, Pressed, Pair, Rotate, Stopping };

struct PadScene {
    PadKind kind;
    std::string_view entityName;
    // The pad's template; built once for every pad of the kind unless `perPad`.
    engine::Template (*makeTemplate)(const LevelPadEntry& pad, const ColorScheme& scheme);
    bool perPad;
    // Fills `state` from `entity` when it is a pad of this kind.
    bool (*read)(const engine::Entity& entity, ScenePadState& state);
    std::array<PadField, 3> reported;
    int reportedCount;
    // What a pad of the kind adds to the level once its blocks are in (the final piece's
    // ending), or nullptr.
    void (*addToLevel)(engine::Scene& scene, engine::Entity& pad, const PadLevel& level);
};

// The scene side of a pad kind, or nullptr for one that has none.
const PadScene* PadSceneOf(PadKind kind);

// Makes the level's pads under `parent`, templates shared by kind; a curtain pad is hidden
// until its curtain fades it in. Once the level's blocks are in, Finish lets every pad made
// add what its kind adds to the level.
class PadMaker {
  public:
    explicit PadMaker(const ColorScheme& scheme) : scheme_(scheme) {}
    engine::Entity& Make(engine::Scene& scene, const LevelPadEntry& pad, engine::Entity& parent,
                         engine::Vec3 centre);
    void Finish(engine::Scene& scene, const PadLevel& level);

  private:
    const ColorScheme& scheme_;
    std::array<std::optional<engine::Template>, kPadKindCount> made_;
    std::vector<std::pair<const PadScene*, engine::Handle<engine::Entity>>> adding_;
};

// What pad an entity is and the state it is in, or nothing for an entity that is no pad.
std::optional<ScenePadState> PadStateOf(const engine::Entity& entity);

// The gadgets of a block as a scene holds them.
struct SceneBlockState {
    bool trail = false;  // part of a trail: paint on the floor, no block of the board
    bool bot = false;
    int heading = 0;  // bots: degrees
    int turn = 0;     // bots: degrees turned when the way ahead is taken
    const DragConstrainer* constrainer = nullptr;  // the directions it may be flicked in
    bool limited = false;                          // it has a move count
    int count = 0;                                 // limited: moves left
    bool mayMove = true;                           // limited: not counted down yet
    // The model flags of the marking settings the block carries (the gadget table's rows
    // with values), as the scene holds them: a polarity stays while a merge removes it.
    std::uint8_t marks = 0;
    bool merged = false;  // merged into another block: its polarity is on its way out
};

SceneBlockState BlockStateOf(const Block& block);

// The scene side of a gadget a block carries by a legend setting (an entry carries it when
// its marks hold the row's flags): the pictures and components it adds to the block's
// template, and how its part of a SceneBlockState is read back from a scene.
struct BlockGadgetScene {
    PuzzleGadget gadget;
    void (*addParts)(engine::Entity& root, const GameAssets& assets, const ColorScheme& scheme,
                     const LevelBlockEntry& entry);
    void (*read)(const engine::Entity& entity, SceneBlockState& state);
    // The board model's BlockState flags for what `read` found.
    std::uint8_t (*modelFlags)(const SceneBlockState& state);
};

// Whether a legend entry carries the block gadget of `row`.
bool Carries(const LevelBlockEntry& entry, const GadgetRow& row);

// The board model's BlockState flags for a block's marks as the scene holds them.
std::uint8_t ModelMarks(const SceneBlockState& state);

// The block gadgets, in the order their parts go onto a block.
std::span<const BlockGadgetScene> BlockGadgetScenes();

// Adds to the block `root` the parts of every gadget `entry` carries.
void AddBlockGadgets(engine::Entity& root, const GameAssets& assets, const ColorScheme& scheme,
                     const LevelBlockEntry& entry);

}  // namespace glissade
