#pragma once

#include <vector>

#include "content/GameAssets.h"
#include "content/LevelFile.h"
#include "content/LevelServices.h"
#include "engine/core/Scene.h"
#include "flow/TeachingCard.h"
#include "theme/ColorScheme.h"

namespace glissade {

class Block;

// The cards a level opens with for a player who has not seen them: one for each gadget it
// is the first level of (the gadget's icon, name and sentence from achievements.toml, and
// a line on the "new" badge its tile wears), and one on the "challenge" badge for the
// first level that wears it. None for a level played outside a session's catalogue.
std::vector<TeachingCard::Card> TeachingCardsFor(const LevelData& level, const GameAssets& assets);

// What a level teaches before the first move: its cards, and on the catalogue's first
// level the hand that shows how to drag `playerBlock`. Both watch the services' turn
// manager for the first move.
void AddTeaching(engine::Scene& scene, const LevelData& level, const ColorScheme& scheme,
                 const GameAssets& assets, const LevelServices& services, Block* playerBlock);

}  // namespace glissade
