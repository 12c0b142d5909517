/*
 * Keeps the turn manager's list of movers in step with the bots that exist. A rebuild subscribes
 * one callback per bot, then one that rebuilds the list again, so bots added or zapped during a
 * round are accounted for in the next.
 */
#include "gadgets/BotManager.h"

#include "core/ItemMoveManager.h"
#include "engine/core/Entity.h"
#include "engine/render/SpriteRenderer.h"
#include "gadgets/Bot.h"

namespace glissade {

void BotManager::OnCreate() {
    SubscribeBots();
}

std::vector<Bot*> BotManager::Bots() const {
    std::vector<Bot*> bots;
    for (Bot* bot : GetEntity().GetComponentsInChildren<Bot>()) {
        if (!bot->GetEntity().IsMarkedForDestruction())
            bots.push_back(bot);
    }
    return bots;
}

void BotManager::SubscribeBots() {
    ItemMoveManager* moves = itemMoveManager.Get();
    if (!moves)
        return;
    // Cleared first: this runs again after each round and would otherwise subscribe the same bots
    // twice.
    moves->MoveFinishedSubscriberReset();
    for (Bot* bot : Bots()) {
        moves->MoveFinishedSubscribe([handle = engine::HandleTo(bot), turns = itemMoveManager] {
            Bot* b = handle.Get();
            if (b && !b->GetEntity().IsMarkedForDestruction())
                b->PerformMove();
            else if (ItemMoveManager* m = turns.Get())
                m->AutomaticMoverGone();  // zapped since the order was made
        });
    }
    // Last, and moving nothing: the round is over once it returns.
    moves->MoveFinishedSubscribe([self = engine::HandleTo(this)] {
        if (BotManager* manager = self.Get())
            manager->SubscribeBots();
    });
    ShowBotOrder();
}

void BotManager::ShowBotOrder() {
    const std::vector<Bot*> bots = Bots();
    for (std::size_t i = 0; i < bots.size(); ++i) {
        engine::SpriteRenderer* indicator = bots[i]->OrderIndicator.Get();
        if (!indicator)
            continue;
        // A lone bot needs no order mark. With three pictures the fourth bot has i = 3, and 3 % 3
        // = 0 gives it the first picture again.
        if (bots.size() == 1 || BotOrderIndicatorSprites.empty())
            indicator->SetPicture({});
        else
            indicator->SetPicture(BotOrderIndicatorSprites[i % BotOrderIndicatorSprites.size()]);
    }
}

}  // namespace glissade
