/*
 * Fills the stage line and the gadget line of the completion dialog in two steps: first the values
 * as they stood before a new star, then the move to the current ones. Both steps read the live
 * save game, which must already include the star, and the first takes one off again. The first
 * step also records whether all gadgets were held before, and the second relies on that, so they
 * must run in this order. When a bar is sent to its full value, a callback swaps it for the
 * completion line and fires the row's trigger.
 */
#include "menus/UnlockProgress.h"

#include <fmt/format.h>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "flow/SceneManager.h"
#include "progress/GameSession.h"
#include "theme/IColorSchemeSource.h"
#include "theme/SchemeInk.h"

namespace glissade {

namespace {

void Paint(engine::UIImage* image, engine::UIText* text, engine::Color colour) {
    if (image)
        image->color = colour;
    if (text)
        text->color = colour;
}

void RemoveBar(const engine::Handle<engine::ProgressBar>& bar) {
    if (engine::ProgressBar* live = bar.Get())
        live->GetScene().Destroy(live->GetEntity());
}

}  // namespace

void UnlockProgress::RemapReferences(engine::ReferenceRemap& remap) {
    remap(StageProgressRow);
    remap(StageCompleteIcon);
    remap(StageProgressText);
    remap(StageProgressBar);
    remap(AchievementUnlockProgressText);
    remap(AchievementUnlockRow);
    remap(AchievementUnlockGadget);
    remap(AchievementUnlockProgressBar);
}

// Gives nothing when the scene has no level, or there is no session or catalogue; callers then
// leave the stage line untouched.
std::optional<UnlockProgress::StageCount> UnlockProgress::StageProgress() const {
    const auto* controller = GetScene().FindObjectOfType<SceneManager>();
    if (!controller || !controller->sceneReference || !session || !session->HasCatalogue())
        return std::nullopt;
    const LevelManager& catalogue = session->Catalogue();
    try {
        const int stage = catalogue.StageNumberFor(*controller->sceneReference);
        return StageCount{stage, catalogue.LevelsCompleteForStage(stage, session->SaveGame()),
                          catalogue.LevelsInStage(stage)};
    } catch (const std::out_of_range&) {
        return std::nullopt;  // a level file the catalogue does not list
    }
}

const ColorScheme* UnlockProgress::Scheme() const {
    return LevelColorScheme(GetScene());
}

// With withMaterial false the text keeps the outline it has. Automatic sizing is switched off so
// that the fixed size set here holds.
void UnlockProgress::UseCompleteLook(engine::UIText& text, bool withMaterial) const {
    text.bold = ProgressCompleteBold;
    if (withMaterial)
        text.outline = ProgressCompleteFontMaterial;
    text.autoSize = false;
    text.fontSize = ProgressCompleteFontSize;
}

// With 7 of 10 levels solved including the new one, this shows 6/10 and the animation goes on to
// 7/10. Without a new star it shows 7/10 straight away. A scene without a colour scheme gets
// white.
void UnlockProgress::ShowValue(bool newStarAwarded) {
    const ColorScheme* scheme = Scheme();
    const engine::Color ui = scheme ? scheme->UI : engine::Color::White();
    const engine::Color highlight = scheme ? HighlightInk(*scheme) : engine::Color::White();

    if (const std::optional<StageCount> progress = StageProgress()) {
        const int complete = progress->complete - (newStarAwarded ? 1 : 0);
        engine::UIText* text = StageProgressText.Get();
        // Compares the count before the star. The star that completes a stage of 10 still shows
        // 9/10 here and leaves the bar for the animation; a stage that was already full gets the
        // complete line and loses its bar.
        if (complete != progress->levels) {
            Paint(StageCompleteIcon.Get(), text, ui);
            if (text)
                text->text =
                    fmt::format("Stage {0} - {1}/{2}", progress->stage, complete, progress->levels);
            if (engine::ProgressBar* bar = StageProgressBar.Get())
                bar->ShowValue(complete, progress->levels);
        } else {
            Paint(StageCompleteIcon.Get(), text, highlight);
            if (text) {
                UseCompleteLook(*text, true);
                text->text = fmt::format("Stage {0} Complete", progress->stage);
            }
            RemoveBar(StageProgressBar);
        }
    }

    if (!session || !session->HasCatalogue())
        return;
    const GadgetProgress gadget = session->UnlockProgressCurrent();
    if (!gadget.current)
        return;
    const int numerator = gadget.numerator - (newStarAwarded ? 1 : 0);
    const auto& achievements = session->Catalogue().achievementManager;
    // Tested without the new star. Suppose 60 solved levels unlock the last gadget: on the visit
    // that brings the 60th, 59 is tested, the flag stays false and the unlock is still announced.
    // On later visits it is true.
    everyGadgetHeld_ =
        achievements && achievements->EveryAchievementUnlocked(
                            session->SaveGame().LevelsCompleted() - (newStarAwarded ? 1 : 0));
    if (engine::UIImage* icon = AchievementUnlockGadget.Get()) {
        icon->picture = gadget.current->spriteOutlined;
        icon->color = highlight;
    }
    engine::UIText* text = AchievementUnlockProgressText.Get();
    if (everyGadgetHeld_) {
        // Nothing is left to unlock: the line is complete for good, whatever the star.
        if (text) {
            UseCompleteLook(*text, true);
            text->text = "All Gadgets Unlocked";
            text->color = highlight;
        }
        RemoveBar(AchievementUnlockProgressBar);
    } else if (numerator == gadget.denominator) {
        // Reached when the count was full before any new star, so the line is shown finished,
        // without the exclamation mark of the animated announcement.
        if (text) {
            UseCompleteLook(*text, true);
            text->text = "Gadget Unlocked";
            text->color = highlight;
        }
        RemoveBar(AchievementUnlockProgressBar);
    } else {
        if (text) {
            text->text = fmt::format("Unlock - {0}/{1}", numerator, gadget.denominator);
            text->color = ui;
        }
        if (engine::ProgressBar* bar = AchievementUnlockProgressBar.Get())
            bar->ShowValue(numerator, gadget.denominator);
    }
}

// Call after ShowValue, which sets the starting values and everyGadgetHeld_. The callbacks run
// later, when this component may be gone, so they hold a handle and resolve it instead of
// capturing this.
void UnlockProgress::AnimateToNewValue() {
    const engine::Handle<UnlockProgress> self = engine::HandleTo(this);
    if (const std::optional<StageCount> progress = StageProgress()) {
        engine::ProgressBar* bar = StageProgressBar.Get();
        if (progress->complete == progress->levels) {
            const int stage = progress->stage;
            // Without a bar there is nothing to fill, so no completion is announced; that is the
            // case for a stage ShowValue already showed as complete.
            if (bar) {
                bar->AnimateToNewValue(progress->levels, progress->levels, [self, stage] {
                    UnlockProgress* live = self.Get();
                    return live ? live->StageComplete(stage) : engine::Sequence{};
                });
            }
        } else {
            if (engine::UIText* text = StageProgressText.Get())
                text->text = fmt::format("Stage {0} - {1}/{2}", progress->stage, progress->complete,
                                         progress->levels);
            if (bar)
                bar->AnimateToNewValue(progress->complete, progress->levels);
        }
    }

    if (!session || !session->HasCatalogue())
        return;
    const GadgetProgress gadget = session->UnlockProgressCurrent();
    // If all gadgets were held before this star, the gadget line stays as ShowValue left it.
    if (!gadget.current || everyGadgetHeld_)
        return;
    engine::ProgressBar* bar = AchievementUnlockProgressBar.Get();
    if (gadget.numerator == gadget.denominator) {
        if (bar) {
            // Numerator and denominator are equal in this branch, so passing the numerator twice
            // asks for a full bar.
            bar->AnimateToNewValue(gadget.numerator, gadget.numerator, [self] {
                UnlockProgress* live = self.Get();
                return live ? live->GadgetUnlocked() : engine::Sequence{};
            });
        }
    } else {
        if (engine::UIText* text = AchievementUnlockProgressText.Get()) {
            text->text = fmt::format("Unlock - {0}/{1}", gadget.numerator, gadget.denominator);
        }
        if (bar)
            bar->AnimateToNewValue(gadget.numerator, gadget.denominator);
    }
}

// An ordinary function, not a coroutine: the changes happen during the call, and the empty
// sequence returned adds no further steps. The stage number is passed in, so it is the one found
// when the animation began.
engine::Sequence UnlockProgress::StageComplete(int stage) {
    const ColorScheme* scheme = Scheme();
    const engine::Color highlight = scheme ? HighlightInk(*scheme) : engine::Color::White();
    engine::UIText* text = StageProgressText.Get();
    Paint(StageCompleteIcon.Get(), text, highlight);
    if (text) {
        UseCompleteLook(*text, false);
        text->text = fmt::format("Stage {0} Complete!", stage);
    }
    if (engine::Animator* row = StageProgressRow.Get())
        row->SetTrigger(rowCompleteTrigger);
    RemoveBar(StageProgressBar);
    return {};
}

// Matches StageComplete for the gadget line, but leaves the icon alone, as ShowValue has already
// given it the highlight colour.
engine::Sequence UnlockProgress::GadgetUnlocked() {
    const ColorScheme* scheme = Scheme();
    engine::UIText* text = AchievementUnlockProgressText.Get();
    if (text) {
        UseCompleteLook(*text, false);
        text->text = "Gadget Unlocked!";
        text->color = scheme ? HighlightInk(*scheme) : engine::Color::White();
    }
    if (engine::Animator* row = AchievementUnlockRow.Get())
        row->SetTrigger(rowCompleteTrigger);
    RemoveBar(AchievementUnlockProgressBar);
    return {};
}

}  // namespace glissade
