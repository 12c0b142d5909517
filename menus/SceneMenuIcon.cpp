/*
 * Draws one level's tile from the level's data, the player's progress and a colour scheme, and
 * answers a tap on it. Setting the level also fixes the tile's state, and the later fill, best
 * label and tap all branch on that stored state without asking the session for it again. So the
 * session must be in place before the level is set, and the level and scheme before the tile is
 * filled. A tap on a locked tile starts a shake spread over frames; a flag holds off a second one
 * while it runs.
 */
#include "menus/SceneMenuIcon.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "menus/SceneMenuFull.h"
#include "progress/GameSession.h"
#include "theme/ColorContrast.h"
#include "theme/SchemeInk.h"

namespace glissade {

// A handle field added to the class needs its line here too. The badge loop goes by reference so
// that remap works on the stored handles, not on copies.
void SceneMenuIcon::RemapReferences(engine::ReferenceRemap& remap) {
    remap(ParentRectTransform);
    remap(LockedView);
    remap(CompletedView);
    remap(GadgetView);
    for (auto& badge : BadgeImages)
        remap(badge);
    remap(Title);
    remap(Card);
    remap(PreviewImage);
    remap(BestPanel);
    remap(BestText);
    remap(ParMark);
    remap(sceneMenu);
}

// Without a session or its catalogue the level counts as locked. Progress made later does not
// reach the tile until this is called again.
void SceneMenuIcon::SetSceneReference(const glissade::SceneReference& level) {
    sceneReference_ = level;
    state_ =
        session && session->HasCatalogue() ? session->LevelStateFor(level) : LevelState::Locked;
}

// The order matters: the preview gets the level's own picture first, and the switch at the end
// replaces it for a locked level.
void SceneMenuIcon::UpdateMenuUI(float width) {
    if (engine::UIImage* card = Card.Get())
        card->color = LevelBackdrop(ColorScheme);
    if (engine::UIText* title = Title.Get()) {
        title->color = ColorScheme.UI;
        title->text = state_ == LevelState::Locked ? "" : sceneReference_.levelTitle;
    }
    engine::UIImage* preview = PreviewImage.Get();
    if (preview)
        preview->picture = sceneReference_.tilePreview.empty() ? sceneReference_.levelPreview
                                                               : sceneReference_.tilePreview;
    if (!sceneReference_.menuBadge.empty()) {
        for (auto& handle : BadgeImages) {
            if (engine::UIImage* badge = handle.Get()) {
                badge->SetEnabled(true);
                badge->picture = sceneReference_.menuBadge;
            }
        }
    }

    engine::Entity* gadgets = GadgetView.Get();
    // The icons come from the achievements (none without a catalogue).
    const AchievementManager* achievements = session && session->HasCatalogue()
                                                 ? session->Catalogue().achievementManager.get()
                                                 : nullptr;
    if (gadgets && GadgetPrefab) {
        // A row of icons a fifth of the tile wide, centred along the gadget row.
        const float side = width / static_cast<float>(kGadgetColumns);
        const auto count = static_cast<float>(sceneReference_.puzzleGadgets.size());
        // The row is centred on x = 0, so the first icon stands half the span between the outer
        // icons to the left. With a width of 200 and three gadgets, side is 40 and the icons stand
        // at -40, 0 and 40.
        float x = -side * (count - 1) / 2;
        for (PuzzleGadget gadget : sceneReference_.puzzleGadgets) {
            // The gadget's enum value doubles as its index into Achievements, so the two orders
            // must agree; an index past the end leaves the prefab's picture.
            const auto index = static_cast<std::size_t>(gadget);
            engine::Entity& icon = GetScene().Instantiate(GadgetPrefab, "Gadget", gadgets);
            icon.SetLocalScale({1, 1, 1});
            if (auto* rect = icon.GetComponent<engine::RectTransform>()) {
                rect->SetSizeDelta({side, side});
                rect->SetAnchoredPosition({x, 0});
            }
            if (auto* image = icon.GetComponent<engine::UIImage>(); image) {
                if (achievements && index < achievements->Achievements.size())
                    image->picture = achievements->Achievements[index].sprite;
                const bool unlocked = achievements && session->AchievementUnlocked(gadget);
                // On the tile's card, as far towards the interface colour as an icon needs
                // to read there for every colour vision; a locked one stays the quieter.
                const engine::Color wanted = unlocked ? ColorScheme.block : kLockedGadgetColor;
                image->color =
                    contrast::Legible(wanted, LevelBackdrop(ColorScheme), ColorScheme.UI, 3.0f);
            }
            x += side;
        }
    }

    UpdateBest();

    engine::Entity* locked = LockedView.Get();
    engine::Entity* completed = CompletedView.Get();
    switch (state_) {
        case LevelState::Locked:
            if (preview) {
                preview->picture = PreviewImageLocked;
                preview->color = {1, 1, 1, 0.25f};
            }
            if (locked)
                locked->SetActive(true);
            if (completed)
                completed->SetActive(false);
            break;
        case LevelState::Available:
            if (locked)
                locked->SetActive(false);
            if (completed)
                completed->SetActive(false);
            break;
        case LevelState::Completed:
            if (preview)
                preview->color = {1, 1, 1, 0.7f};
            if (completed) {
                if (auto* mark = completed->GetComponentInChildren<engine::UIImage>(true))
                    // The star's rim is darker than its tint: the tint is taken to the
                    // words' bar, so that the rim still stands out from the card.
                    mark->color = HighlightInk(ColorScheme, LevelBackdrop(ColorScheme), 4.5f);
                completed->SetActive(true);
            }
            if (locked)
                locked->SetActive(false);
            break;
    }
}

void SceneMenuIcon::UpdateBest() {
    // A best is looked up for a solved level alone; in the other states the empty optional hides
    // the panel and blanks the words.
    const std::optional<int> best = state_ == LevelState::Completed && session
                                        ? session->Bests().Best(sceneReference_.guid)
                                        : std::nullopt;
    if (engine::UIImage* panel = BestPanel.Get()) {
        panel->GetEntity().SetActive(best.has_value());
        // The tile's title colours the other way round: the pair is known to read.
        panel->color = ColorScheme.UI;
        // Set after the colour, since that assignment brings the scheme's own alpha with it.
        panel->color.a = 0.85f;
    }
    if (engine::UIText* words = BestText.Get()) {
        words->text = best ? BestCaption(*best) : "";
        words->color = LevelBackdrop(ColorScheme);
    }
    engine::UIImage* mark = ParMark.Get();
    const bool atPar = PlayerBests::AtPar(best, sceneReference_.par);
    if (mark)
        mark->GetEntity().SetActive(atPar);
    // The label and the mark beyond its end are centred together; the label alone by itself.
    engine::RectTransform* label =
        BestPanel.Get() ? BestPanel.Get()->GetEntity().GetComponent<engine::RectTransform>()
                        : nullptr;
    const engine::RectTransform* markRect =
        mark ? mark->GetEntity().GetComponent<engine::RectTransform>() : nullptr;
    if (label) {
        // With the mark's anchored x at 12 and its width 20, the overhang is 22 and the label
        // moves 11 to the left. The x is set outright, not added to, so repeated calls do not
        // drift.
        const float overhang =
            atPar && markRect ? markRect->AnchoredPosition().x + markRect->SizeDelta().x / 2 : 0;
        label->SetAnchoredPosition({-overhang / 2, label->AnchoredPosition().y});
    }
}

void SceneMenuIcon::LoadScene() {
    if (state_ == LevelState::Locked) {
        if (!shaking_)
            StartSequence(Shake());
        return;
    }
    if (SceneMenuFull* menu = sceneMenu.Get())
        menu->LoadScene(sceneReference_);
}

engine::Sequence SceneMenuIcon::Shake() {
    // A short shake of the tile's drawing (the layout stays): this one is not open yet.
    shaking_ = true;
    constexpr double kSeconds = 0.35;
    double t = 0;
    while (t < kSeconds) {
        co_await engine::NextFrame();
        t += GetEngine().GetTime().deltaTime;
        // The handle is resolved again after each wait, because the rectangle may be gone by then.
        if (engine::RectTransform* rect = ParentRectTransform.Get()) {
            const double fade = 1 - t / kSeconds;
            // At t = 0.1 the fade is about 0.71 and the sine of 4 about -0.76, so swing is about
            // -0.019: the tile is drawn 0.981 wide and 1.009 tall.
            const float swing = static_cast<float>(std::sin(t * 40) * 0.035 * fade);
            rect->drawScale = {1 + swing, 1 - swing * 0.5f};
        }
    }
    // The last step can land past kSeconds and leave a small swing, so the scale is put back
    // exactly.
    if (engine::RectTransform* rect = ParentRectTransform.Get())
        rect->drawScale = {1, 1};
    shaking_ = false;
}

}  // namespace glissade
