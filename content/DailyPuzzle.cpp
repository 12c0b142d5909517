/*
 * Makes, names and checks the puzzle of a calendar day. The seed, gadget, par band and guid are
 * all computed from the day, so nothing needs storing to get the same puzzle again. DailyRequest
 * sets up a BoardSearch, and DailyLevelFrom turns the board found into a level text with the day's
 * own head. DailyLevelProblems goes the other way: it parses such a text, solves it afresh and
 * compares it with what the day calls for.
 */
#include "content/DailyPuzzle.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/StableHash.h"
#include "engine/core/StableRandom.h"
#include "engine/io/Device.h"

namespace glissade {

namespace {

// The gadgets a day can have, in the order of the table, without the final level's: a day
// that ended in the credits would be an odd puzzle.
constexpr auto kRotation = [] {
    // The size counts on exactly one row being left out. If none were, the last write would pass
    // the end of the array and the constant would not compile.
    std::array<PuzzleGadget, kGadgetCount - 1> kinds{};
    std::size_t n = 0;
    for (const GadgetRow& row : kGadgetTable) {
        if (row.place != GadgetPlace::Pad || row.pad != kFinalePad)
            kinds[n++] = row.gadget;
    }
    return kinds;
}();

// The word in the text keeps the seeds of one day apart, so the guid does not draw on the board's
// numbers. Changing the text would change the puzzle of every day.
std::uint32_t DaySeed(engine::CalendarDay day, std::string_view what) {
    return engine::StableHash(fmt::format("glissade {} {}", what, day.Text()));
}

}  // namespace

ParBand DailyParBand(int weekday) {
    static constexpr std::array<ParBand, 7> kBands{
        {{4, 6}, {5, 7}, {6, 8}, {7, 9}, {8, 10}, {9, 12}, {10, 14}}};
    // The double remainder brings any number into 0 to 6: 8 becomes 1, and -1 becomes 6, where a
    // single remainder would leave -1 and index before the array.
    return kBands[static_cast<std::size_t>(((weekday % 7) + 7) % 7)];
}

std::vector<PuzzleGadget> DailyGadgets(engine::CalendarDay day) {
    const int n = static_cast<int>(kRotation.size());
    // Successive days step through the rotation one gadget at a time and start over after the
    // last. Adding n keeps the index in range for negative day numbers too.
    return {kRotation[static_cast<std::size_t>(((day.number % n) + n) % n)]};
}

// Only the par band is set by the day; the limits on first moves, dead ends, candidates and
// positions stay at their defaults.
BoardRequest DailyRequest(engine::CalendarDay day, int schemeCount) {
    BoardRequest request;
    request.seed = DaySeed(day, "daily");
    request.gadgets = DailyGadgets(day);
    const ParBand band = DailyParBand(day.Weekday());
    request.rules.minPar = band.least;
    request.rules.maxPar = band.most;
    request.schemeCount = schemeCount;
    return request;
}

// The four words are drawn in a fixed order from the day's own seed, so the guid can be recomputed
// for checking without knowing the board.
std::string DailyGuid(engine::CalendarDay day) {
    engine::StableRandom random(DaySeed(day, "guid"));
    std::array<std::uint32_t, 4> words{};
    for (std::uint32_t& word : words)
        word = random.Next();
    return engine::GuidFromWords(words);
}

std::string DailyLevelName(engine::CalendarDay day) {
    return "daily-" + day.Text();
}

std::optional<DailyLevel> DailyLevelFrom(const BoardSearch& search, engine::CalendarDay day) {
    if (!search.Found())
        return std::nullopt;
    const GeneratedLevel& found = *search.Found();
    DailyLevel level;
    level.day = day;
    level.par = found.par;
    level.gadgets = search.Request().gadgets;
    LevelHead head;
    head.comments.push_back(fmt::format("The daily puzzle of {}: par {}.", day.Text(), found.par));
    head.guid = DailyGuid(day);
    head.name = DailyLevelName(day);
    head.title = day.LongText();
    // Day number 10 with 4 schemes gives scheme 2. The lower bound of 1 avoids a division by zero.
    head.scheme = day.number % std::max(1, search.Request().schemeCount);
    level.text = WithHead(found.text, head);
    return level;
}

// Runs the whole search before returning, so the caller waits for it. The result is empty when the
// search gives up without a board.
std::optional<DailyLevel> MakeDailyLevel(engine::CalendarDay day, int schemeCount, int helpers) {
    BoardSearch search(DailyRequest(day, schemeCount));
    search.Finish(helpers);
    return DailyLevelFrom(search, day);
}

// Of several locked gadgets the latest stage counts, since the puzzle needs them all. No value
// means that none of them is held back by the stars.
std::optional<int> StageThatUnlocks(const std::vector<PuzzleGadget>& gadgets,
                                    const AchievementManager& achievements, int stars,
                                    int levelsPerStage) {
    std::optional<int> stage;
    for (const PuzzleGadget gadget : gadgets) {
        if (achievements.AchievementUnlocked(gadget, stars))
            continue;
        for (const Achievement& a : achievements.Achievements) {
            if (a.gadget != gadget)
                continue;
            // The gadget's first level is the one after its threshold.
            const int opens = a.starsRequired / std::max(1, levelsPerStage) + 1;
            stage = std::max(stage.value_or(0), opens);
        }
    }
    return stage;
}

}  // namespace glissade

#include "content/BoardModelBuilder.h"
#include "content/ContentError.h"
#include "content/LevelChecks.h"
#include "content/LevelFile.h"

namespace glissade {

namespace {

// The level without one gadget: its pads taken up, its blocks made ordinary, as the
// generator judges whether a board needs it.
LevelData LevelWithout(const LevelData& level, PuzzleGadget gadget) {
    // All changes go to a copy, as the caller tries the same level again without its next gadget.
    LevelData without = level;
    std::erase(without.reference.puzzleGadgets, gadget);
    if (RowOf(gadget).place == GadgetPlace::Pad) {
        // Kind and stopping together decide which gadget a pad belongs to, so pads of the same
        // kind may stay.
        std::erase_if(without.pads, [&](const LevelPadEntry& pad) {
            return GadgetOfPad(pad.kind, pad.stopping) == gadget;
        });
    }
    for (LevelBlockEntry& block : without.blocks) {
        switch (gadget) {
            case PuzzleGadget::BlockLimited:
                block.count = 0;
                break;
            case PuzzleGadget::BlockDiagonal:
                // Only the diagonal directions are taken away; the block keeps its straight ones.
                block.allow.upRight = block.allow.downRight = false;
                block.allow.downLeft = block.allow.upLeft = false;
                break;
            default:
                break;
        }
        // Clears just this gadget's bits: marks 6 without flag 2 leave 4, so other settings on the
        // block survive.
        if (MarksBlocks(RowOf(gadget)))
            block.marks = static_cast<std::uint8_t>(block.marks & ~SettingFlags(RowOf(gadget)));
    }
    // A bot is a block of its own kind, so taking the gadget away removes the block itself.
    if (gadget == PuzzleGadget::BlockBot) {
        std::erase_if(without.blocks,
                      [](const LevelBlockEntry& block) { return block.kind == BlockKind::Bot; });
    }
    // The flag and the circuit's contents go together, so neither is left to describe switches
    // that were removed.
    if (gadget == PuzzleGadget::FloorSwitch) {
        without.hasCircuit = false;
        without.circuit.clear();
    }
    return without;
}

// Whether the level can do without the gadget: solved without it in as few moves.
bool SpareGadget(model::Solver& solver, const LevelData& level, PuzzleGadget gadget, int par) {
    try {
        const BoardModel model = BuildBoardModel(LevelWithout(level, gadget));
        const model::Solution solution = solver.Solve(model.layout, model.board, {});
        // Only exactly par moves make the gadget spare: with par 7, a level solved in 6 without it
        // gives false, just like one that is not solved.
        return solution.solved && static_cast<int>(solution.moves.size()) == par;
    } catch (const ContentError&) {
        return false;  // no level at all without it
    }
}

}  // namespace

// Faults are gathered so that one call reports as many as it can. It returns early only when the
// text does not load or the solver gives no par, since the later checks build on those.
std::vector<std::string> DailyLevelProblems(const DailyLevel& daily, int schemeCount) {
    std::vector<std::string> problems;
    LevelData level;
    try {
        level = ParseLevel(daily.text, DailyLevelName(daily.day) + ".toml", schemeCount,
                           LevelUse::Play);
    } catch (const ContentError& e) {
        problems.push_back(fmt::format("the level does not load: {}", e.what()));
        return problems;
    }
    if (level.reference.levelName != DailyLevelName(daily.day))
        problems.push_back(fmt::format("it is named {}", level.reference.levelName));
    if (level.reference.guid != DailyGuid(daily.day))
        problems.push_back("its guid is not the day's");
    if (level.reference.puzzleGadgets != DailyGadgets(daily.day))
        problems.push_back("its gadgets are not the day's");
    if (FindVortexLoop(level))
        problems.push_back("its vortices send a block round for ever");
    const BoardModel model = BuildBoardModel(level);
    model::Solver solver;
    const model::LevelStats stats = solver.Analyse(model.layout, model.board, {});
    if (stats.exhausted || !stats.solvable) {
        problems.push_back(stats.exhausted ? "the solver could not measure it" : "no solution");
        return problems;
    }
    const ParBand band = DailyParBand(daily.day.Weekday());
    // Three values must agree: the par written in the level text, the one carried beside it and
    // the one just measured.
    if (stats.par != level.par || stats.par != daily.par)
        problems.push_back(
            fmt::format("par {} in the file, {} by the solver", level.par, stats.par));
    if (stats.par < band.least || stats.par > band.most)
        problems.push_back(fmt::format("par {} outside the day's band {} to {}", stats.par,
                                       band.least, band.most));
    const std::vector<PuzzleGadget> none;
    // The gadget list is empty and the answer always true because the gadget rule is not asked
    // through this board; the loop at the end tests each gadget by solving without it. The par
    // band was compared above, where the message can give its numbers.
    const CandidateBoard board{model,     stats, solver,
                               2'000'000, none,  [](PuzzleGadget) {
                                   return true; }};
    QualityRules rules;
    rules.minPar = band.least;
    rules.maxPar = band.most;
    for (const QualityRule rule :
         {QualityRule::FirstMoves, QualityRule::DeadEnds, QualityRule::UntouchedBlock}) {
        if (Breaks(board, rules, rule))
            problems.push_back(fmt::format("it breaks the rule: {}", NameOf(rule)));
    }
    for (const PuzzleGadget gadget : level.reference.puzzleGadgets) {
        // The measured par is used here, not the one in the file, so a wrong number in the text
        // cannot sway the answer.
        if (SpareGadget(solver, level, gadget, stats.par))
            problems.push_back(fmt::format("it does not need its gadget {}", NameOf(gadget)));
    }
    return problems;
}

}  // namespace glissade

#include <thread>

namespace glissade {

int SearchHelpers() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // One core is left for the calling thread: 2 cores give 1 helper, 8 give 3. An unknown count
    // is reported as 0, and the clamp turns the resulting -1 into no helpers.
    return std::clamp(cores - 1, 0, 3);
}

}  // namespace glissade
