#include "content/BoardSearch.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <sstream>

#include "core/model/WorkCrew.h"
#include "engine/core/StableRandom.h"

namespace glissade {

BoardSearch::BoardSearch(BoardRequest request) : request_(std::move(request)) {}

GeneratorOptions BoardSearch::CandidateOptions(const BoardRequest& request, int index) {
    // The candidate's own seed: its number mixed into the search's, so that neighbouring
    // searches (the next day, the next level of a run) share no boards.
    engine::StableRandom mix(request.seed ^ (0x9E3779B9u * static_cast<std::uint32_t>(index + 1)));
    GeneratorOptions o;
    o.seed = mix.Next();
    o.gadgets = request.gadgets;
    // Small boards and two blocks: a few dozen squares give long solutions with searches of
    // a few thousand positions, where a third block multiplies the positions by the squares
    // and mostly makes boards no one can solve; some gadgets ask for more (or less).
    const SmallBoardNeeds needs = SmallBoardNeedsOf(request.gadgets);
    o.width = needs.smaller ? mix.Range(5, 6) : mix.Range(6, 7);
    o.height = needs.smaller ? mix.Range(6, 7) : mix.Range(7, 8);
    o.blocks = needs.blocks;
    o.tries = 1;
    o.count = 1;
    o.stopAfter = 1;
    o.maxStates = request.maxStates;
    o.schemeCount = request.schemeCount;
    return o;
}

BoardSearch::Outcome BoardSearch::Judge(int index) const {
    GeneratorOptions o = CandidateOptions(request_, index);
    Outcome outcome;
    if (!GeneratorProblem(o).empty()) {
        outcome.kind = Outcome::Unbuilt;
        return outcome;
    }
    o.judge = [&](const CandidateBoard& board) {
        outcome.kind = Outcome::Judged;
        outcome.broken = FirstRuleBroken(board, request_.rules);
        return !outcome.broken;
    };
    const GeneratorResult result = GenerateLevels(o);
    if (result.unbuilt > 0)
        outcome.kind = Outcome::Unbuilt;
    else if (result.tooBig > 0)
        outcome.kind = Outcome::TooBig;
    if (!result.levels.empty())
        outcome.level = result.levels.front();
    return outcome;
}

void BoardSearch::Count(Outcome outcome) {
    ++tried_;
    switch (outcome.kind) {
        case Outcome::Unbuilt:
            ++unbuilt_;
            break;
        case Outcome::Unsolvable:
            ++unsolvable_;
            break;
        case Outcome::TooBig:
            ++tooBig_;
            break;
        case Outcome::Judged:
            ++tally_.judged;
            if (outcome.broken)
                ++tally_.rejected[static_cast<std::size_t>(*outcome.broken)];
            else
                ++tally_.kept;
            break;
    }
    if (outcome.level)
        found_ = std::move(outcome.level);
}

bool BoardSearch::Step(int candidates) {
    for (int i = 0; i < candidates && !Done(); ++i)
        Count(Judge(tried_));
    return Done();
}

void BoardSearch::Finish(int helpers) {
    if (helpers <= 0 || !model::kThreadsCanStart) {
        while (!Step(64)) {
        }
        return;
    }
    // Candidates are handed out in order; once one is kept, only those before it are still
    // worth judging (one of them may be kept too, and the first kept is the answer).
    model::WorkCrew crew(helpers);
    std::atomic<int> next{tried_};
    std::atomic<int> firstKept{request_.mostCandidates};
    std::mutex mutex;
    std::map<int, Outcome> outcomes;
    const auto work = [&](int) {
        for (;;) {
            const int index = next.fetch_add(1);
            if (index >= firstKept.load())
                return;
            Outcome outcome = Judge(index);
            const bool kept = outcome.level.has_value();
            {
                const std::lock_guard lock(mutex);
                outcomes.emplace(index, std::move(outcome));
            }
            if (kept) {
                int seen = firstKept.load();
                while (index < seen && !firstKept.compare_exchange_weak(seen, index)) {
                }
            }
        }
    };
    crew.Start(work);
    work(-1);
    crew.Wait();
    // Counted as one thread would have met them, up to the first kept.
    for (auto& [index, outcome] : outcomes) {
        if (Done())
            break;
        Count(std::move(outcome));
    }
}

std::string WithHead(const std::string& levelText, const LevelHead& head) {
    std::string text;
    for (const std::string& line : head.comments)
        text += "# " + line + "\n";
    std::istringstream lines(levelText);
    std::string line;
    bool body = false;
    while (std::getline(lines, line)) {
        if (!body) {
            // The generator's head: its comments and the four lines named here.
            if (line.starts_with("#"))
                continue;
            if (line.starts_with("guid = ")) {
                text += fmt::format("guid = \"{}\"\n", head.guid);
                continue;
            }
            if (line.starts_with("name = ")) {
                text += fmt::format("name = \"{}\"\n", head.name);
                continue;
            }
            if (line.starts_with("title = ")) {
                text += fmt::format("title = \"{}\"\n", head.title);
                continue;
            }
            if (line.starts_with("scheme = ")) {
                text += fmt::format("scheme = {}\n", head.scheme);
                continue;
            }
            if (line.starts_with("map = "))
                body = true;
        }
        text += line + "\n";
    }
    return text;
}

}  // namespace glissade
