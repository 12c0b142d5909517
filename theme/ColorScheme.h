#pragma once

#include <string>

#include "engine/core/Math.h"

namespace glissade {

// The named colours of one level look. A new record has the defaults below; the schemes
// the game ships are in data/schemes.toml.
struct ColorScheme {
    std::string Name;
    engine::Color UI{0, 0, 0, 1};
    engine::Color UIHighlight{0, 0, 0, 1};
    engine::Color wall{1, 1, 1, 1};
    engine::Color floor{1, 1, 1, 1};
    engine::Color block{0, 0, 1, 1};
    engine::Color blockSelected{0, 0, 1, 1};
    engine::Color blockArrow{1, 1, 1, 1};
    engine::Color dragArrow{1, 0, 0, 1};
    engine::Color blockNumberBackground{1, 1, 1, 1};
    engine::Color blockNumberForeground{0, 0, 0, 1};
    engine::Color target{1, 0, 0, 1};
    engine::Color rotateClockwise{0, 0, 1, 1};
    engine::Color rotateAntiClockwise{0, 0, 1, 1};
    engine::Color stop{1, 0, 0, 1};
    engine::Color zapper{1, 0, 0, 1};
    engine::Color vortex{0.5f, 0.5f, 0.5f, 1};
    engine::Color botClockwise{0.5f, 0.5f, 0.5f, 1};
    engine::Color botAntiClockwise{0.5f, 0.5f, 0.5f, 1};
    engine::Color switchOff{0.5f, 0.5f, 0.5f, 1};
    engine::Color switchOn{0, 1, 0, 1};
    engine::Color editorSwap1{0, 0, 0, 1};
    engine::Color editorSwap2{0, 0, 0, 1};
};

// What a level is drawn on around its board, a shade from the floor towards the wall: the
// level's backdrop, and the card its tile in the level menu is drawn on, so that the
// level's own interface colour reads on it.
inline engine::Color LevelBackdrop(const ColorScheme& scheme) {
    return engine::Lerp(scheme.floor, scheme.wall, 0.22f);
}

// Every colour field with its name as written in data files, in declaration order.
struct ColorSchemeField {
    const char* name;
    engine::Color ColorScheme::*member;
};
inline constexpr ColorSchemeField kColorSchemeFields[] = {
    {"UI", &ColorScheme::UI},
    {"UIHighlight", &ColorScheme::UIHighlight},
    {"wall", &ColorScheme::wall},
    {"floor", &ColorScheme::floor},
    {"block", &ColorScheme::block},
    {"blockSelected", &ColorScheme::blockSelected},
    {"blockArrow", &ColorScheme::blockArrow},
    {"dragArrow", &ColorScheme::dragArrow},
    {"blockNumberBackground", &ColorScheme::blockNumberBackground},
    {"blockNumberForeground", &ColorScheme::blockNumberForeground},
    {"target", &ColorScheme::target},
    {"rotateClockwise", &ColorScheme::rotateClockwise},
    {"rotateAntiClockwise", &ColorScheme::rotateAntiClockwise},
    {"stop", &ColorScheme::stop},
    {"zapper", &ColorScheme::zapper},
    {"vortex", &ColorScheme::vortex},
    {"botClockwise", &ColorScheme::botClockwise},
    {"botAntiClockwise", &ColorScheme::botAntiClockwise},
    {"switchOff", &ColorScheme::switchOff},
    {"switchOn", &ColorScheme::switchOn},
    {"editorSwap1", &ColorScheme::editorSwap1},
    {"editorSwap2", &ColorScheme::editorSwap2},
};

}  // namespace glissade
