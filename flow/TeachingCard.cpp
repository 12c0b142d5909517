/*
 * Steps through a level's cards, showing the first one the session has not marked as seen. The
 * shared state is current_, an index into cards, or -1 when nothing is up. OnStart and Dismiss
 * advance it through ShowNext, while OnFrameTick drops it back to -1 once a move begins.
 */
#include "flow/TeachingCard.h"

#include "core/ItemMoveManager.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "progress/GameSession.h"

namespace glissade {

// The pointer goes into the cards vector, so it holds only until that vector changes.
const TeachingCard::Card* TeachingCard::Current() const {
    return current_ >= 0 && static_cast<std::size_t>(current_) < cards.size()
               ? &cards[static_cast<std::size_t>(current_)]
               : nullptr;
}

void TeachingCard::RemapReferences(engine::ReferenceRemap& remap) {
    remap(view);
    remap(moves);
    remap(dismissButton);
    remap(icon);
    remap(title);
    remap(text);
    remap(legend);
    remap(legendIcon);
    remap(legendText);
}

void TeachingCard::OnCreate() {
    if (auto* button = dismissButton.Get())
        clickToken_ = button->Click.Subscribe([this] { Dismiss(); });
}

void TeachingCard::OnDestroy() {
    if (auto* button = dismissButton.Get())
        button->Click.Unsubscribe(clickToken_);
}

void TeachingCard::OnStart() {
    current_ = -1;
    ShowNext();
}

void TeachingCard::OnFrameTick() {
    if (!Showing())
        return;
    const ItemMoveManager* turns = moves.Get();
    if (!turns || (!turns->Busy() && turns->MoveCount() == 0))
        return;
    // Play has begun behind the card: it has been read or skipped, and no other card
    // interrupts the level now.
    if (session)
        session->Teaching().Mark(Current()->mark);
    // Reset after marking, since Current() gives null at -1. Later cards stay unmarked, so another
    // start can still show them.
    current_ = -1;
    if (auto* shown = view.Get())
        shown->SetActive(false);
}

void TeachingCard::Dismiss() {
    const Card* shown = Current();
    if (!shown)
        return;
    if (session)
        session->Teaching().Mark(shown->mark);
    ShowNext();
}

void TeachingCard::ShowNext() {
    int next = -1;
    if (session) {
        // Starts after the current card: from -1 at index 0, from 1 at index 2. A later card
        // sharing a mark already set is skipped too.
        for (std::size_t i = static_cast<std::size_t>(current_ + 1); i < cards.size(); ++i) {
            if (!session->Teaching().Seen(cards[i].mark)) {
                next = static_cast<int>(i);
                break;
            }
        }
    }
    current_ = next;
    const Card* card = Current();
    // Runs before the early return so that the view is also hidden when no card is left or there
    // is no session.
    if (auto* shown = view.Get())
        shown->SetActive(card != nullptr);
    if (!card)
        return;
    if (auto* image = icon.Get())
        image->picture = card->icon;
    if (auto* label = title.Get())
        label->text = card->title;
    if (auto* label = text.Get())
        label->text = card->text;
    if (auto* line = legend.Get())
        line->SetActive(!card->legendText.empty());
    if (auto* image = legendIcon.Get())
        image->picture = card->legendIcon;
    if (auto* label = legendText.Get())
        label->text = card->legendText;
}

}  // namespace glissade
