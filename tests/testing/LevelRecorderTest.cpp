/*
 * Tests how flicks on a level become a recording, how a recording becomes a file, and what the
 * reader of such files refuses. Where a played move is needed, Recorded builds a level from text
 * with a recorder attached and plays flicks until it is idle. The test then looks at the record
 * under way, the last finished one or the files in a temporary folder. A record closes when the
 * level is completed or loaded again, so the order of flicks and restarts decides where the moves
 * are found. The reader tests need no level and feed in JSON text or odd files.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/model/MapMove.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "recording/LevelRecorder.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/LevelHarness.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// A clock that stands still, so that records and file names are known in advance.
std::shared_ptr<engine::Clock> FixedClock() {
    // Each call makes a new clock, but they all show the same instant, so a test can call this
    // again to work out the time or file name the recorder arrived at.
    auto clock = std::make_shared<engine::Clock>();
    const auto when = engine::Clock::TimePoint(std::chrono::seconds(1'800'000'000));
    clock->SetSource([when] { return when; });
    return clock;
}

// The order of a directory listing is unspecified, so the tests use files[0] only after checking
// that there is exactly one file.
std::vector<std::filesystem::path> Files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    return files;
}

// A level with the recorder of the test attached to its turn manager.
struct Recorded {
    // An inactive recorder writes no file, so the default folder matters only to a test that sets
    // active, and such a test passes a folder of its own.
    explicit Recorded(std::string_view text, bool active = false,
                      std::filesystem::path folder = ".")
        : recorder(std::make_shared<LevelRecorder>(FixedClock(), std::move(folder))),
          level(text, WithRecorder()) {
        // Set once the level already exists; the file test below still expects the written record
        // to say Active is true.
        recorder->Active = active;
    }
    // Runs while level is being initialised, so it may touch only members declared before level.
    const GameAssets& WithRecorder() {
        assets = ShippedAssets();
        assets.levelRecorder = recorder;
        return assets;
    }
    // Directions are those of the map, where dy 1 is down. ASSERT_TRUE needs a void function and
    // leaves only this one: a level that stays busy is reported as a failure, but the calling test
    // carries on.
    void Play(int column, int row, int dx, int dy) {
        level.Flick(column, row, dx, dy);
        ASSERT_TRUE(level.RunUntilIdle());
    }
    void Restart() {
        // Loading the level's scene again ends the attempt; the frames after it let the new scene
        // settle before the next flick.
        level.engine.LoadScene(6);
        level.RunFrames(2);
    }

    // Members are built in the order declared here, whatever the initialiser list says. The level
    // takes the assets, which hold the recorder, so both must come before it.
    GameAssets assets;
    std::shared_ptr<LevelRecorder> recorder;
    LevelHarness level;
};

// Blocks slide until something stops them. The one on row 2 goes right from column 3 to 6, or left
// to column 1 and from there down to the target on row 4. The one on row 3 goes left from column 6
// to 1. The tests below rely on these paths.
constexpr std::string_view kTwoBlocks =
    "########\n"
    "#......#\n"
    "#..a...#\n"
    "#.....a#\n"
    "#x.....#\n"
    "########\n";
constexpr std::string_view kLegend = "a = { block = \"draggable\" }\nx = { pad = \"target\" }";

TEST(LevelRecorder, MovementFloatToInt) {
    // The step from 0 to 1 lies at 0.1 and includes it, on both sides of zero. The 0.71 stands for
    // a diagonal of length one, whose parts are about 0.707 each and must still count as a full 1.
    const std::pair<float, int> cases[] = {{0.09f, 0},  {-0.09f, 0}, {0.1f, 1},
                                           {0.71f, 1},  {1.0f, 1},   {-0.1f, -1},
                                           {-1.0f, -1}, {0.0f, 0},   {-0.71f, -1}};
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(LevelRecorder::MovementFloatToInt(input), expected) << input;
}

// Compares the whole text, so the order of the keys, the lack of spaces and the way numbers are
// printed are all held fixed, not just the values.
TEST(LevelRecorder, AStraightMoveIsRecordedByteForByte) {
    Recorded r(LevelText(kTwoBlocks, kLegend));
    // Row 2 of a six-row map is local y 3; the block stands on local (3, 3).
    r.Play(3, 2, 1, 0);
    // Taken from a second fixed clock, which shows the same instant as the recorder's.
    const std::string ticks = std::to_string(engine::LocalTicks(FixedClock()->Now()));
    EXPECT_EQ(RecordingToJson(r.recorder->Recording()),
              R"({"Active":false,"levelComplete":false,"levelName":"test-level","levelGuid":")" +
                  r.level.level.reference.guid + R"(","recordingTime":)" + ticks +
                  R"(,"moves":[{"StartState":{"x":3,"y":3,"rotation":0,"destroyed":false},)"
                  R"("MoveDirection":{"x":1,"y":0},)"
                  R"("EndState":{"x":6,"y":3,"rotation":0,"destroyed":false},)"
                  R"("BlockCount":2,"MoveComplete":true,"StartBots":[],"EndBots":[]}]})");
}

// The recording keeps a move in the scene's cells and the block's own frame; converted
// back, it is the move of the map that was flicked, for a block a pad has turned too.
TEST(LevelRecorder, ARecordedMoveConvertsBackToTheFlickOfTheMap) {
    Recorded r(
        LevelText("######\n"
                  "#....#\n"
                  "#....#\n"
                  "#a..r#\n"
                  "######\n",
                  "a = { block = \"draggable\" }\n"
                  "r = { pad = \"rotate\", rotate = 90 }",
                  "\"FloorRotateNonStopping\""));
    constexpr int kHeight = 5;
    // Column, row and direction of the map. The second move has to start where the first one ends,
    // in column 4 beside the wall.
    const model::MapMove played[] = {{1, 3, 0}, {4, 3, 2}};  // right onto the pad, then up
    for (const model::MapMove& move : played) {
        const model::Step step = model::MapStep(move.direction);
        r.Play(move.column, move.row, step.dx, step.dy);
    }
    // The level has no target, so no completion closes the record and both moves are still in the
    // one under way.
    const auto& moves = r.recorder->Recording().moves;
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].StartState.rotation, 90) << "the pad turned the block";
    EXPECT_EQ(moves[1].MoveDirection, (MoveDirection{1, 0})) << "up the map is its own right";
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const LevelMove& m = moves[i];
        // Directions count in steps of 45 degrees, so 90 becomes 2. The second flick is map
        // direction 2 (up); less the block's 2 that is 0, right, which is the {1, 0} recorded.
        const int rotation = m.StartState.rotation / 45;
        const model::RecordedFrameMove recorded{
            m.StartState.x, m.StartState.y, {m.MoveDirection.x, m.MoveDirection.y}};
        // Both ways are checked, so the two conversions must be exact inverses for the unturned
        // block and for the turned one.
        EXPECT_EQ(model::FromRecordedFrame(recorded, kHeight, rotation), played[i]) << i;
        EXPECT_EQ(model::ToRecordedFrame(played[i], kHeight, rotation), recorded) << i;
    }
}

TEST(LevelRecorder, PositionsAreTruncatedTowardZero) {
    LevelHarness level(LevelText(kTwoBlocks, kLegend));
    engine::Entity& e = level.Scene().CreateEntity("probe");
    // Rounding down would give -1 for the y of -0.5; cutting off the fraction gives 0, just as
    // 2.99 gives 2.
    e.SetLocalPosition({2.99f, -0.5f, 0});
    // The angle is brought into 0 to 360 before its fraction is cut: -90.5 becomes 269.5 and then
    // 269. Cutting first would give -90, and so 270.
    e.SetLocalRotation(-90.5f);
    EXPECT_EQ(LevelRecorder::StateOf(e, false), RecordedBlockState::At(2, 0, 269));
}

TEST(LevelRecorder, ABotMoveAndADiagonalBelongToThePlayersMove) {
    Recorded r(
        LevelText("#######\n"
                  "#a...b#\n"
                  "#.....#\n"
                  "#x....#\n"
                  "#######\n",
                  "a = { block = \"draggable\", allow = [\"down-right\", \"right\"] }\n"
                  "b = { block = \"bot\", heading = 270 }\n"
                  "x = { pad = \"target\" }",
                  "\"BlockBot\", \"BlockDiagonal\""));
    // One flick sets off both the diagonal slide and the bot, and the level is idle only when both
    // are done, so a single move must hold the two.
    r.Play(1, 1, 1, 1);
    const auto& moves = r.recorder->Recording().moves;
    ASSERT_EQ(moves.size(), 1u);
    // Down is dy 1 in the map but -1 in the recording, whose y grows upwards.
    EXPECT_EQ(moves[0].MoveDirection, (MoveDirection{1, -1}));
    EXPECT_EQ(moves[0].BlockCount, 1);  // the bot is no draggable block
    // The bot stands in column 5 of row 1; in a map of five rows that is local y 3.
    EXPECT_EQ(moves[0].StartBots, std::vector{RecordedBlockState::At(5, 3, 270)});
    EXPECT_EQ(moves[0].EndBots.size(), 1u);
    // Only that the bot has moved is checked, not where it came to rest.
    EXPECT_NE(moves[0].EndBots, moves[0].StartBots);
}

TEST(LevelRecorder, AVortexPassageIsOneMove) {
    Recorded r(*engine::ReadFile(DefaultContentFolder() / "levels" / "wormhole.toml"));
    // The vortex launches the block again on its way, and that relaunch must not open a second
    // move.
    r.Play(5, 1, -1, 0);
    // The flick completes the level, which closes the record, so the move is in the last finished
    // recording and no longer in the current one.
    const auto& finished = r.recorder->LastFinished();
    ASSERT_EQ(finished.moves.size(), 1u);
    EXPECT_TRUE(finished.levelComplete);
    EXPECT_EQ(finished.moves[0].EndState, RecordedBlockState::At(1, 1, 0));
}

TEST(LevelRecorder, FilesAreWrittenForFinishedAttemptsOnlyWhenActive) {
    TempFolder folder;
    {
        Recorded r(LevelText(kTwoBlocks, kLegend), true, folder.Path());
        r.Play(3, 2, 1, 0);
        r.Play(6, 3, -1, 0);  // two moves, then a restart: one file, not complete
        r.Restart();
        auto files = Files(folder.Path());
        ASSERT_EQ(files.size(), 1u);
        // The name is made of the local date and time and the level's name, so the expected text
        // is built with the same function and does not depend on the time zone of the machine.
        const std::string expectedName =
            engine::LocalDateTimeText(FixedClock()->Now()) + " - test-level.json";
        EXPECT_EQ(files[0].filename().string(), expectedName);
        const LevelRecording written = ReadRecordingFile(files[0]);
        EXPECT_TRUE(written.Active);
        EXPECT_FALSE(written.levelComplete);
        EXPECT_EQ(written.moves.size(), 2u);
        // The clock stands still, so the next file would get the same name. With this one gone, a
        // file found later must be a new one.
        std::filesystem::remove(files[0]);

        r.Restart();  // no moves since: nothing written
        EXPECT_TRUE(Files(folder.Path()).empty());

        r.Play(3, 2, -1, 0);  // to the left wall, then down onto the target
        r.Play(1, 2, 0, 1);
        // The file is looked for before any restart, which shows that the completion itself writes
        // it.
        ASSERT_TRUE(r.level.Moves().IsLevelComplete());
        files = Files(folder.Path());
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(ReadRecordingFile(files[0]).levelComplete);
        r.Restart();  // the record after a completion is empty
        EXPECT_EQ(Files(folder.Path()).size(), 1u);
    }
    {
        // Inactive: the record is kept, nothing is written.
        TempFolder quiet;
        Recorded r(LevelText(kTwoBlocks, kLegend), false, quiet.Path());
        r.Play(3, 2, 1, 0);
        r.Restart();
        EXPECT_TRUE(Files(quiet.Path()).empty());
        // Being inactive stops only the writing: the restart still closes the attempt and keeps
        // its one move.
        EXPECT_EQ(r.recorder->LastFinished().moves.size(), 1u);
    }
}

TEST(LevelRecorder, AFileThatCannotBeWrittenCostsOneLineAndTheLevelGoesOn) {
    TempFolder folder;
    std::vector<std::string> lines;
    // Declared before the level, so it goes on catching lines until the level and its recorder are
    // gone; the list it fills is declared earlier still and outlives it.
    engine::log::Capture capture(
        [&](engine::log::Level, std::string_view line) { lines.emplace_back(line); });
    // Nobody creates the folder \"missing\", so the write set off by the restart fails.
    Recorded r(LevelText(kTwoBlocks, kLegend), true, folder.Path() / "missing");
    r.Play(3, 2, 1, 0);
    r.Restart();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("Could not write moves") != std::string::npos;
                            }),
              1);
    // The restarted level plays on as usual, and its count begins again: 1, not 2.
    r.Play(3, 2, 1, 0);
    EXPECT_EQ(r.level.Moves().MoveCount(), 1);
}

TEST(LevelRecorder, AFinishWithNoMoveLeavesTheRecordAlone) {
    Recorded r(LevelText(kTwoBlocks, kLegend));
    const LevelRecording before = r.recorder->Recording();
    // No MoveStart came before this call, so there is no open move to finish and the record must
    // stay equal to the copy.
    r.recorder->MoveFinish(r.level.Scene());
    EXPECT_EQ(r.recorder->Recording(), before);
}

TEST(LevelRecording, ReadsBackWhatItWritesAndToleratesWhatIsMissing) {
    LevelRecording r;
    r.levelName = "L";
    r.levelGuid = "g";
    r.recordingTime = 9'223'372'036'854'775'807;  // the largest tick count, exactly
    // Fills the fields with values that a careless round trip would lose: a negative cell, a
    // destroyed end state, a diagonal direction and a list of bots.
    LevelMove m;
    m.StartState = RecordedBlockState::At(-3, 2, 315);
    m.MoveDirection = {-1, 1};
    m.EndState = RecordedBlockState::Destroyed();
    m.BlockCount = 4;
    m.MoveComplete = true;
    m.StartBots = {RecordedBlockState::At(1, 1, 90)};
    // Sets only the direction, the one field a move cannot be read without; the rest keep their
    // defaults.
    LevelMove bare;
    bare.MoveDirection = {0, 1};
    r.moves = {m, bare};
    EXPECT_EQ(RecordingFromJson(RecordingToJson(r)), r);
    // A double has 53 bits of precision and would turn this number into 2^63, one more than a
    // signed 64-bit integer holds.
    EXPECT_EQ(RecordingFromJson(RecordingToJson(r)).recordingTime, 9'223'372'036'854'775'807);

    // The unknown key \"extra\" is skipped, and absent fields come back as empty or 0.
    const LevelRecording sparse =
        RecordingFromJson(R"({"levelName":"x","extra":[1,2],"moves":[{"BlockCount":2,)"
                          R"("MoveDirection":{"x":1,"y":0}}]})");
    EXPECT_EQ(sparse.levelName, "x");
    EXPECT_EQ(sparse.levelGuid, "");
    EXPECT_EQ(sparse.recordingTime, 0);
    ASSERT_EQ(sparse.moves.size(), 1u);
    EXPECT_EQ(sparse.moves[0].BlockCount, 2);
    EXPECT_TRUE(sparse.moves[0].StartBots.empty());
}

TEST(LevelRecording, DamagedTextsAreErrorsThatSayWhere) {
    // Each text goes with a part of its message. The number cases sit on borders: 2^64 - 1 fits an
    // unsigned 64-bit integer but not a signed one, 2^64 fits neither, and 1e30 is whole yet far
    // too large. An error inside a move gives the path to the value, such as
    // moves[0].StartState.x.
    const std::pair<const char*, const char*> cases[] = {
        {"", "not JSON"},
        {"{\"moves\":[", "not JSON"},
        {R"({"recordingTime":1e999})", "not JSON"},
        {"[1,2]", "must be a JSON object"},
        {R"({"levelComplete":1})", "levelComplete must be true or false"},
        {R"({"recordingTime":1.5})", "recordingTime must be a whole number"},
        // Whole numbers beyond the range, even beyond 64 bits, are told as such.
        {R"({"recordingTime":18446744073709551616})",
         "recordingTime is out of range: it must be a whole number from -9223372036854775808 to "
         "9223372036854775807"},
        {R"({"recordingTime":-99999999999999999999})", "recordingTime is out of range"},
        {R"({"recordingTime":18446744073709551615})", "recordingTime is out of range"},
        {R"({"recordingTime":1e30})", "recordingTime is out of range"},
        {R"({"moves":{}})", "moves must be a list"},
        {R"({"moves":[{"StartState":{"x":"1"}}]})", "moves[0].StartState.x must be a whole"},
        {R"({"moves":[{"MoveDirection":{"x":1,"y":0},"BlockCount":3000000000}]})",
         "moves[0].BlockCount is out of range: it must be a whole number from -2147483648 to "
         "2147483647"},
        {R"({"moves":[{"MoveDirection":{"x":1,"y":0},"EndBots":[true]}]})",
         "moves[0].EndBots[0] must be an object"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            RecordingFromJson(text, "r.json");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const RecordingError& e) {
            const std::string what = e.what();
            // rfind with position 0 can match only at the start, so this checks that the message
            // begins with the given name.
            EXPECT_EQ(what.rfind("r.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(expected), std::string::npos) << text << " -> " << what;
        }
    }
    TempFolder folder;
    // A file that cannot be opened gives the same type of error as a damaged one, so a caller has
    // one type to catch.
    EXPECT_THROW(ReadRecordingFile(folder.Path() / "none.json"), RecordingError);
}

// A move is replayed in its recorded direction, so only the eight a block is flicked in
// are read; the message names the move and quotes what it holds.
TEST(LevelRecording, AMoveMustHaveOneOfTheEightDirections) {
    // Puts a good move in front, so that a message has to say moves[1] and a wrong or fixed index
    // would show.
    const auto moves = [](const std::string& direction) {
        return R"({"levelName":"L","moves":[{"MoveDirection":{"x":1,"y":0}},{"BlockCount":2)" +
               direction + "}]}";
    };
    // Several of these would pass if converted carelessly: 18446744073709551615 cut to 32 bits is
    // -1, -9223372036854775808 becomes 0, 0.5 loses its fraction and becomes 0, and a missing y
    // taken as 0 would make {\"x\":1} a flick to the right.
    const std::pair<std::string, std::string> refused[] = {
        {R"(,"MoveDirection":{"x":1000000,"y":0})",
         R"(moves[1].MoveDirection {"x":1000000,"y":0} is no direction a block is flicked in: )"
         R"(x and y are each -1, 0 or 1, and not both 0)"},
        {R"(,"MoveDirection":{"x":1,"y":99})", R"(moves[1].MoveDirection {"x":1,"y":99} is no)"},
        {R"(,"MoveDirection":{"x":0,"y":0})", R"(moves[1].MoveDirection {"x":0,"y":0} is no)"},
        {R"(,"MoveDirection":{"x":-2,"y":-2})", R"({"x":-2,"y":-2} is no direction)"},
        {R"(,"MoveDirection":{"x":18446744073709551615,"y":0})", "is no direction"},
        {R"(,"MoveDirection":{"x":-9223372036854775808,"y":1})", "is no direction"},
        {R"(,"MoveDirection":{"x":0.5,"y":1})", R"({"x":0.5,"y":1} is no direction)"},
        {R"(,"MoveDirection":{"x":"1","y":0})", R"({"x":"1","y":0} is no direction)"},
        {R"(,"MoveDirection":{"x":1})", R"(moves[1].MoveDirection {"x":1} is no direction)"},
        {R"(,"MoveDirection":{})", R"(moves[1].MoveDirection {} is no direction)"},
        {R"(,"MoveDirection":[1,0])", "moves[1].MoveDirection must be an object"},
        {"", "moves[1] has no MoveDirection"},
        // a long one is cut short, and what it holds is shown printably
        {R"(,"MoveDirection":{"x":2,"y":0,"note":")" + std::string(200, 'n') + R"("})",
         R"({"x":2,"y":0,"note":"nnnn)"},
        {",\"MoveDirection\":{\"x\":2,\"y\":0,\"n\":\"\u009b\u202e\"}",
         R"({"x":2,"y":0,"n":"\u{009B}\u{202E}"} is no direction)"},
    };
    for (const auto& [direction, expected] : refused) {
        try {
            RecordingFromJson(moves(direction), "r.json");
            ADD_FAILURE() << "accepted: " << direction;
        } catch (const RecordingError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("r.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(expected), std::string::npos) << direction << " -> " << what;
            // Holds even for the note of 200 letters, since the quoted value is cut short.
            EXPECT_LE(what.size(), 250u) << what;
        }
    }
    // All eight are read as written.
    for (const int x : {-1, 0, 1}) {
        for (const int y : {-1, 0, 1}) {
            if (x == 0 && y == 0)
                continue;
            // Doubled braces print as single ones, so x -1 and y 0 give {\"x\":-1,\"y\":0}.
            const LevelRecording read = RecordingFromJson(
                moves(fmt::format(R"(,"MoveDirection":{{"x":{},"y":{}}})", x, y)));
            ASSERT_EQ(read.moves.size(), 2u);
            EXPECT_EQ(read.moves[1].MoveDirection, (MoveDirection{x, y}));
        }
    }
}

// What cannot be a recording is refused before it is taken in: sixteen mebibytes of empty
// objects would cost over a gigabyte of memory read whole.
TEST(LevelRecording, ATextBeyondAnyRecordingIsRefusedBeforeItIsRead) {
    // Joins count copies of item with commas. The space is reserved up front, one extra character
    // per item for its comma, because some of these texts are very long.
    const auto repeated = [](const std::string& item, std::size_t count) {
        std::string text;
        text.reserve((item.size() + 1) * count);
        for (std::size_t i = 0; i < count; ++i)
            text += (i == 0 ? "" : ",") + item;
        return text;
    };
    const std::string move = R"({"MoveDirection":{"x":1,"y":0}})";
    // The cases come in pairs around each limit. For values, the outer object and the list count
    // too, so a list of kMostRecordingValues - 2 zeros lands exactly on the limit. Text at the
    // greatest depth passes the depth check and fails only because it is a list, not an object.
    const struct {
        std::string text;
        std::string expected;  // empty when it is read
    } cases[] = {
        {R"({"moves":[)" + repeated(move, kMostRecordedMoves) + "]}", ""},
        {R"({"moves":[)" + repeated(move, kMostRecordedMoves + 1) + "]}",
         fmt::format("r.json: holds more than {} moves, more than any recording",
                     kMostRecordedMoves)},
        {R"({"moves":[)" + repeated("{}", kMostRecordedMoves + 1) + "]}", "more than 20000 moves"},
        // values anywhere count, in a key the reader skips too
        {R"({"moves":[],"extra":[)" + repeated("{}", kMostRecordingValues) + "]}",
         fmt::format("r.json: holds more than {} values, more than any recording",
                     kMostRecordingValues)},
        {R"({"extra":[)" + repeated("0", kMostRecordingValues - 2) + "]}", ""},
        {std::string(kMostRecordingDepth, '[') + std::string(kMostRecordingDepth, ']'),
         "must be a JSON object"},
        {std::string(kMostRecordingDepth + 1, '[') + std::string(kMostRecordingDepth + 1, ']'),
         "r.json: nests values more than 16 deep, deeper than any recording"},
        {std::string(1'000'000, '['), "r.json: nests values more than 16 deep"},
        // a syntax error at the end is found without taking in what comes before
        {R"({"moves":[)" + repeated("{}", 100) + "]", "r.json: not JSON"},
    };
    for (const auto& c : cases) {
        // Shows just the first 60 characters, as a whole text would swamp the output of a failure.
        SCOPED_TRACE(c.text.substr(0, 60));
        try {
            RecordingFromJson(c.text, "r.json");
            EXPECT_EQ(c.expected, "");
        } catch (const RecordingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            // Needed beside the line above: searching for an empty text always succeeds, so a case
            // that should have been read would otherwise pass although it threw.
            EXPECT_NE(c.expected, "") << e.what();
        }
    }
    // The moves of a recording are counted, not the lists within them.
    const std::string bots = "[" + repeated(R"({"x":1,"y":1})", 10) + "]";
    // Each move holds 35 values: itself, its direction with x and y, the list, and ten bots with
    // two numbers each. That makes 35002 with the outer object and list, well above the 20000
    // allowed for moves, yet only 1000 moves.
    const LevelRecording many = RecordingFromJson(
        R"({"moves":[)" +
        repeated(R"({"MoveDirection":{"x":1,"y":0},"StartBots":)" + bots + "}", 1000) + "]}");
    EXPECT_EQ(many.moves.size(), 1000u);
}

// Recordings sit in the data folder beside whatever else lands there.
TEST(LevelRecording, AFileThatIsNoRecordingIsAnErrorNamingIt) {
    TempFolder folder;
    const std::filesystem::path fifo = folder.Path() / "fifo.json";
    MakeFifo(fifo);
    std::filesystem::create_directory(folder.Path() / "folder.json");
    // The link is followed, so the message speaks of the device behind it and not of a link.
    std::filesystem::create_symlink("/dev/zero", folder.Path() / "zeros.json");
    // One byte over the limit is enough to be refused, and a sparse file has that size without
    // filling the disk.
    MakeSparseFile(folder.Path() / "huge.json", kMaxRecordingBytes + 1);
    for (const auto& [name, says] :
         std::vector<std::pair<std::string, std::string>>{{"huge.json", "is larger than"},
                                                          {"zeros.json", "is a character device"},
                                                          {"folder.json", "is a directory"},
                                                          {"fifo.json", "is a FIFO"}}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = folder.Path() / name;
        // Opening a FIFO for reading normally waits for a writer, and there is none here, so the
        // read runs under a helper that is told which FIFO might hold it up.
        const std::string what = WithoutBlockingOn(fifo, [&] {
            try {
                ReadRecordingFile(file);
            } catch (const RecordingError& e) {
                return std::string(e.what());
            }
            // Reached when nothing was thrown; this text lacks the expected words, so the check
            // below fails and shows it.
            return std::string("no RecordingError");
        });
        // Stops at the first miss: read unbounded, the link to /dev/zero never ends.
        ASSERT_NE(what.find(file.string() + " " + says), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace glissade::testing
