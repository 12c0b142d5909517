#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace glissade {

// The badges a level's tile in the level menu may wear, by the name its file gives them:
// "new" for a level that brings in a gadget, "challenge" for the hardest ones. Each is a
// round seal in colour of its own with a white sign, drawn over the tile's corner, so it
// reads on every colour scheme.
inline constexpr std::array<std::string_view, 2> kMenuBadgeNames = {"new", "challenge"};

// "badge-new" and so on: the picture's name; and back, the badge a picture shows ("" for
// a picture that is no badge).
std::string MenuBadgePicture(std::string_view badge);
std::string_view BadgeOfPicture(std::string_view picture);

// The mark of a level solved at or under par, worn beside the best on a solved tile: a
// smooth blue disc (no scalloped seal, so it is no level's badge) with a white flag on its
// pole, as on a golf green.
inline constexpr const char* kParMarkPicture = "par-mark";

// Paints every badge, and the par mark, into `registry` under those names.
void AddBadgePictures(engine::PictureRegistry& registry);

}  // namespace glissade
