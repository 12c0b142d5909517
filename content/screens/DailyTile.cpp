/*
 * Keeps the home screen's daily tile up to date by asking for today's puzzle on every frame tick
 * and redrawing from the day the generated levels hold. The text and the tap both rest on the same
 * stage lock, so a locked puzzle cannot be started.
 */
#include "content/screens/DailyTile.h"

#include <fmt/format.h>

#include "content/DailyPuzzle.h"
#include "content/GeneratedLevels.h"
#include "flow/SceneManager.h"
#include "progress/GameSession.h"

namespace glissade {

namespace {

engine::CalendarDay Today(GameSession& session) {
    return engine::CalendarDay::UtcOf(session.Clock().Now());
}

}  // namespace

// Empty means either that nothing is locked or that it cannot be told yet; Playable treats both as
// open.
std::optional<int> DailyTile::LockedUntilStage() const {
    if (!session || !session->HasCatalogue() || !levels || !levels->DailyDay())
        return std::nullopt;
    const auto& achievements = session->Catalogue().achievementManager;
    if (!achievements)
        return std::nullopt;
    return StageThatUnlocks(DailyGadgets(*levels->DailyDay()), *achievements,
                            session->SaveGame().LevelsCompleted(), LevelManager::levelsPerStage);
}

bool DailyTile::Playable() const {
    return levels && levels->DailyLevel() && !LockedUntilStage();
}

std::string DailyTile::Status() const {
    if (!session || !levels || !levels->DailyDay())
        return "";
    const engine::CalendarDay day = *levels->DailyDay();
    // A result comes before every other state, so a solved day keeps its score even when its level
    // is not at hand: "12 moves - par 10", or just "12 moves".
    if (const std::optional<int> best = session->Daily().Best(day)) {
        const int par = levels->DailyLevel() ? levels->DailyLevel()->par : 0;
        return par > 0 ? fmt::format("{} moves - par {}", *best, par)
                       : fmt::format("{} moves", *best);
    }
    if (const std::optional<int> stage = LockedUntilStage())
        return fmt::format("Opens in stage {}", *stage);
    if (levels->DailyFailed())
        return "None today";
    const std::shared_ptr<const LevelData> level = levels->DailyLevel();
    if (!level)
        return "Making it...";
    const int streak = session->Daily().Streak(day);
    return streak > 0 ? fmt::format("Par {} - streak {}", level->par, streak)
                      : fmt::format("Par {}", level->par);
}

void DailyTile::OnFrameTick() {
    // Asked anew each tick, so a screen left open past midnight UTC asks for the new day.
    if (session && levels)
        levels->WantDaily(Today(*session));
    Refresh();
}

void DailyTile::Refresh() {
    if (!levels || !levels->DailyDay())
        return;
    const engine::CalendarDay day = *levels->DailyDay();
    if (engine::UIText* date = DateText.Get())
        date->text = "Daily  " + day.ShortText();
    if (engine::UIText* status = StatusText.Get())
        status->text = Status();
    if (engine::UIImage* star = Star.Get())
        star->SetEnabled(session && session->Daily().Solved(day));
    if (engine::UIImage* icon = GadgetIcon.Get()) {
        const std::vector<PuzzleGadget> gadgets = DailyGadgets(day);
        const auto& achievements =
            session && session->HasCatalogue() ? session->Catalogue().achievementManager : nullptr;
        // Hidden first, so the icon shows only if an achievement matches the day's first gadget.
        icon->SetEnabled(false);
        if (achievements && !gadgets.empty()) {
            for (const Achievement& a : achievements->Achievements) {
                if (a.gadget == gadgets.front()) {
                    icon->picture = a.sprite;
                    icon->SetEnabled(true);
                }
            }
        }
    }
}

void DailyTile::Tapped() {
    // Playable also vouches for the levels and the daily level dereferenced below. The flag stops
    // a second tap from starting another load.
    if (loading_ || !Playable())
        return;
    if (glissade::SceneManager* controller = SceneManager.Get()) {
        loading_ = true;
        StartSequence(controller->LoadSceneCoroutine(levels->DailyLevel()->reference));
    }
}

}  // namespace glissade
