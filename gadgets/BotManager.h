#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace glissade {

class Bot;
class ItemMoveManager;

// Registers the bots below its entity, in hierarchy order, as the turn manager's automatic
// movers, itself last, so that the list is rebuilt at the end of every bots' turn.
class BotManager : public engine::ComponentBase<BotManager> {
  public:
    // Picture i marks the bot that moves i-th (repeating when there are more bots).
    std::vector<std::string> BotOrderIndicatorSprites;
    // The level's turn manager, set by the scene's builder.
    engine::Handle<ItemMoveManager> itemMoveManager;

    void SubscribeBots();
    void ShowBotOrder();
    // The bots in the order they move.
    std::vector<Bot*> Bots() const;

    void OnCreate() override;
};

}  // namespace glissade
