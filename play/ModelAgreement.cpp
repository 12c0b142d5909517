/*
 * Replays a solver's solution through the game's physics and turns the outcome into a verdict with
 * one readable sentence. CheckModelAgreement runs PlaySolution on a bare copy of the assets and a
 * session in a temporary folder. DescribePlayback then reads the Playback: a disagreement outranks
 * a fault, and only a complete playback with neither counts as agreed. It takes the move number
 * and the differences back out of the disagreement's text, so it depends on the wording
 * PlaySolution writes.
 */
#include "play/ModelAgreement.h"

#include <fmt/format.h>

#include <filesystem>
#include <random>

#include "content/BoardModelBuilder.h"
#include "core/model/MapMove.h"
#include "play/SolutionPlayback.h"
#include "progress/GameSession.h"

namespace glissade {

namespace {

// A folder for the scratch session, removed when the check is done.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::random_device entropy;
        path_ = std::filesystem::temp_directory_path() /
                fmt::format("glissade-agreement-{:08x}", entropy());
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        // A destructor must not throw, so a failed removal ends in the error code and the folder
        // stays behind.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// "the block on column 2, row 4 flicked right"
std::string MoveText(const model::Layout& layout, const model::Board& board, model::Move move) {
    // Indexed by the map move's direction, so the order here must follow its numbering.
    static constexpr const char* kWays[model::kDirections] = {
        "right", "up and right",  "up",   "up and left",
        "left",  "down and left", "down", "down and right"};
    const model::MapMove map = model::ToMapMove(layout, board, move);
    return fmt::format("the block on column {}, row {} flicked {}", map.column, map.row,
                       kWays[static_cast<std::size_t>(map.direction) % model::kDirections]);
}

}  // namespace

ModelAgreement CheckModelAgreement(const GameAssets& assets, const LevelData& level,
                                   const std::vector<model::Move>& solution) {
    const BoardModel model = BuildBoardModel(level);
    // The scene saves, records and sends nothing: it has no session, recorder or sender.
    GameAssets quiet = assets;
    quiet.session.reset();
    quiet.levelRecorder.reset();
    quiet.reportSender.reset();
    // Declared before the session and so destroyed after it: the folder is removed only once the
    // session is gone.
    ScratchFolder scratch;
    GameSession session(scratch.Path());
    return DescribePlayback(PlaySolution(session, quiet, level, model, solution), model, solution);
}

ModelAgreement DescribePlayback(const Playback& playback, const BoardModel& model,
                                const std::vector<model::Move>& solution) {
    ModelAgreement agreement;
    agreement.moves = playback.movesPlayed;

    // Where the two part: the first move whose outcome differs, or the first that the game
    // would not play to its end.
    int parted = 0;
    std::string what;
    if (playback.disagreement) {
        const std::string& text = *playback.disagreement;
        // "the physics and the model part after move N (...):\n  - difference..."
        const std::size_t at = text.find("after move ");
        // The number starts 11 characters on, past "after move ", and stoi stops at the space
        // behind it. Without that phrase the count of moves played stands in.
        parted = at == std::string::npos ? playback.movesPlayed : std::stoi(text.substr(at + 11));
        for (std::size_t line = text.find("\n  - "); line != std::string::npos;
             line = text.find("\n  - ", line + 1)) {
            const std::size_t end = text.find('\n', line + 1);
            agreement.differences.push_back(text.substr(
                line + 5, end == std::string::npos ? std::string::npos : end - line - 5));
        }
        what = agreement.differences.empty() ? std::string("the boards differ")
                                             : agreement.differences.front();
    } else if (playback.fault) {
        // The faulty move was not counted as played: with 3 of 7 played it is move 4. A level
        // still incomplete after all 7 would give 8, so the last move is named instead.
        parted = std::min<int>(playback.movesPlayed + 1, static_cast<int>(solution.size()));
        what = *playback.fault;
    } else if (playback.complete) {
        agreement.agreed = true;
        return agreement;
    }
    parted = std::max(parted, 1);
    agreement.partsAtMove = parted;
    model::Board board = model.board;
    // Brings the board to where the parting move starts, since its text gives the block's cell
    // before the flick: for move 3, moves 1 and 2 are applied.
    for (int i = 0; i + 1 < parted && i < static_cast<int>(solution.size()); ++i)
        model::Apply(model.layout, board, solution[static_cast<std::size_t>(i)]);
    const std::string move =
        parted <= static_cast<int>(solution.size())
            ? MoveText(model.layout, board, solution[static_cast<std::size_t>(parted - 1)])
            : std::string("the last move");
    agreement.sentence = fmt::format("The game and the solver part at move {} of {} ({}): {}.",
                                     parted, solution.size(), move, what);
    return agreement;
}

}  // namespace glissade
