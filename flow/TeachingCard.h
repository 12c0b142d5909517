#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace glissade {

class GameSession;
class ItemMoveManager;

// The card that opens a level the first time it has something new to teach: the first
// level of a gadget (its icon, its name, one sentence of what it does) or the first
// challenge. A tap anywhere (or Enter) dismisses it, and a dismissed card never comes back
// for this player (GameSession::Teaching). While it is up, presses go to it, not to the
// board; a move started another way (the keyboard's arrows) dismisses it too, as play has
// begun.
class TeachingCard : public engine::ComponentBase<TeachingCard> {
  public:
    struct Card {
        std::string mark;  // the TeachingMarks entry that says it has been seen
        std::string icon;  // picture names
        std::string title;
        std::string text;
        // A line under the text that explains the badge on the level's tile.
        std::string legendIcon;
        std::string legendText;
    };

    // Empty: the level teaches nothing new (or is played outside a session) and the card
    // never shows.
    std::shared_ptr<GameSession> session;
    std::vector<Card> cards;
    // The level's turn manager: a move started behind the card dismisses it.
    engine::Handle<const ItemMoveManager> moves;

    // Set by the template.
    engine::Handle<engine::Entity> view;  // shown while a card is up
    engine::Handle<engine::UIButton> dismissButton;
    engine::Handle<engine::UIImage> icon;
    engine::Handle<engine::UIText> title;
    engine::Handle<engine::UIText> text;
    engine::Handle<engine::Entity> legend;
    engine::Handle<engine::UIImage> legendIcon;
    engine::Handle<engine::UIText> legendText;

    bool Showing() const { return current_ >= 0; }
    // The card on show, or none.
    const Card* Current() const;
    // Marks the card on show as seen and shows the next one this level has, if any.
    void Dismiss();

    void OnCreate() override;
    void OnStart() override;
    void OnFrameTick() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    void ShowNext();

    int current_ = -1;  // in `cards`
    engine::Event<>::Token clickToken_{};
};

}  // namespace glissade
