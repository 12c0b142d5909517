/*
 * Runs the built program's simulate command as a child process and checks its exit status and what
 * it prints. Each test hands a level and a list of flicks to RunGlissade, and where a run should
 * succeed, Json cuts the state object out of the output and the test compares blocks, pads, bots,
 * moves and completion with values worked out by hand. Runs that should fail are matched on their
 * message text instead. The tests share no state: those that need files of their own make a
 * temporary folder, and the others name levels by their short names.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/RunGlissade.h"
#include "tests/support/TempFolder.h"

namespace {

using glissade::testing::RunGlissade;

// Takes everything from the first opening brace to the last closing one, both included: for
// "ab{}c" that is position 2, length 3 - 2 + 1 = 2. Output without an opening brace makes substr
// throw std::out_of_range, so callers that assert the status first get the program's own message
// in the failure instead of an exception.
nlohmann::json Json(const std::string& out) {
    // Diagnostic lines go to stderr, merged here; the JSON object is the rest.
    return nlohmann::json::parse(out.substr(out.find('{'), out.rfind('}') - out.find('{') + 1));
}

TEST(Simulate, PlaysTheExampleLevelsToTheirSolutions) {
    struct Case {
        const char* arguments;
        int moves;
        std::vector<std::pair<int, int>> squares;  // every block, the bots last
        std::size_t bots = 0;
        std::size_t trails = 0;  // trail blocks painters laid, listed after the blocks
    };
    // A flick reads x,y,dx,dy, with y growing downwards. The square is where the block stands when
    // its turn comes, not where it started: in twin-targets the second flick takes a block from
    // 1,3 to 1,4, so the third has to name 1,4. The backstop row repeats --flick where the others
    // list several values after one, so both spellings stay covered.
    const Case cases[] = {
        {"first-flick --flick 1,1,1,0", 1, {{7, 1}}},
        {"long-haul --flick 1,1,0,1 1,7,1,0", 2, {{4, 7}}},
        {"backstop --flick 1,1,1,0 --flick 4,1,0,1", 2, {{4, 3}, {4, 4}}},
        {"twin-targets --flick 1,1,1,0 1,3,0,1 1,4,1,0", 3, {{6, 1}, {6, 4}}},
        {"halfway --flick 1,1,1,0 5,1,0,1", 2, {{5, 4}, {2, 3}}},
        {"live-wire --flick 1,3,1,0 5,3,0,-1 1,1,0,1 1,3,1,0", 4, {{5, 3}, {5, 1}}},
        {"quarter-turn --flick 1,3,1,0 2,1,0,1 5,3,-1,0 3,3,0,-1", 4, {{2, 3}, {3, 1}}},
        {"turnstile --flick 1,3,1,0 4,3,0,-1", 2, {{4, 1}}},
        {"wired --flick 5,3,-1,0 1,1,1,0", 2, {{6, 1}, {1, 3}}},
        {"clockwork --flick 1,1,0,1 1,2,0,1", 2, {{1, 3}, {5, 1}}, 1},
        {"wormhole --flick 5,1,-1,0", 1, {{1, 4}}},
        {"double-take --flick 1,1,1,0 3,1,1,0 3,3,1,0", 3, {{5, 1}, {5, 3}}},
        {"countdown --flick 1,1,1,0 5,1,0,1 5,3,-1,0", 3, {{3, 3}}},
        {"slant --flick 1,2,1,1 3,4,1,-1 5,2,-1,-1", 3, {{4, 1}}},
        {"wet-paint --flick 3,1,0,1 3,8,-1,0 1,8,0,-1", 3, {{1, 1}}, 0, 16},
        {"opposites --flick 3,3,-1,0 1,1,0,1 1,3,0,1 1,5,1,0", 4, {{6, 5}}},
    };
    for (const Case& c : cases) {
        const auto r = RunGlissade(std::string("simulate ") + c.arguments);
        ASSERT_EQ(r.status, 0) << r.out;
        const nlohmann::json state = Json(r.out);
        EXPECT_TRUE(state["complete"]) << c.arguments;
        EXPECT_FALSE(state["busy"]);
        EXPECT_EQ(state["moves"], c.moves);
        // This has to stop the test, because the loops below index a const json array, and reading
        // one past its end is undefined. For wet-paint the sum is 1 + 16: the block goes from 3,1
        // to 3,8, then 1,8, then 1,1, which is 7 + 2 + 7 = 16 squares travelled.
        ASSERT_EQ(state["blocks"].size(), c.squares.size() + c.trails) << c.arguments;
        for (std::size_t i = c.squares.size(); i < state["blocks"].size(); ++i)
            EXPECT_EQ(state["blocks"][i]["kind"], "trail") << c.arguments;
        for (std::size_t i = 0; i < c.squares.size(); ++i) {
            EXPECT_EQ(state["blocks"][i]["x"], c.squares[i].first) << c.arguments;
            EXPECT_EQ(state["blocks"][i]["y"], c.squares[i].second) << c.arguments;
            // True for the last c.bots entries. Clockwork has two squares and one bot: i = 0 gives
            // 1 >= 2, a draggable, and i = 1 gives 2 >= 2, a bot. With no bots the sum never
            // reaches the size.
            const bool bot = i + c.bots >= c.squares.size();
            EXPECT_EQ(state["blocks"][i]["kind"], bot ? "bot" : "draggable") << c.arguments;
        }
        EXPECT_EQ(state["bots"].size(), c.bots) << c.arguments;
    }
}

TEST(Simulate, ShowsAMergedBlockWithItsDirections) {
    // The first flick brings one block to 1,3 and the second sends the other down the same column
    // into it, so a single block is left, standing on 1,3.
    const auto r = RunGlissade("simulate opposites --flick 3,3,-1,0 1,1,0,1");
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json state = Json(r.out);
    ASSERT_EQ(state["blocks"].size(), 1u);
    EXPECT_EQ(state["blocks"][0]["x"], 1);
    EXPECT_EQ(state["blocks"][0]["y"], 3);
    EXPECT_FALSE(state["blocks"][0].contains("polarity"));
    // JSON arrays compare in order, so this fixes the order of the directions as well as the set.
    EXPECT_EQ(state["blocks"][0]["allow"],
              nlohmann::json::parse(R"(["up", "left", "down", "right"])"));
    // With no flicks the command prints the opening state, which shows that the polarity key was
    // there before the merge.
    const auto before = Json(RunGlissade("simulate opposites").out);
    EXPECT_EQ(before["blocks"][0]["polarity"], "+");
    EXPECT_EQ(before["blocks"][1]["polarity"], "-");
}

TEST(Simulate, AnUnfinishedLevelReportsWhereTheBlocksStand) {
    const auto r = RunGlissade("simulate twin-targets --flick 1,3,1,0");
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json state = Json(r.out);
    EXPECT_FALSE(state["complete"]);
    EXPECT_EQ(state["moves"], 1);
    EXPECT_EQ(state["blocks"][1]["x"], 6);
    EXPECT_EQ(state["blocks"][1]["y"], 3);
    EXPECT_EQ(state["targets"][0]["lit"], false);
    // The key is left out for a block without a limit, so a reader must test for it and not expect
    // a zero or null.
    EXPECT_FALSE(state["blocks"][0].contains("count"));

    // A limited-count block shows the moves it has left.
    const nlohmann::json counted = Json(RunGlissade("simulate countdown --flick 1,1,1,0").out);
    // One flick has been played and two are left, just enough for the three-flick solution in the
    // table of example levels.
    EXPECT_EQ(counted["blocks"][0]["count"], 2);
}

TEST(Simulate, ReportsEveryPadWithItsState) {
    // The first block is zapped; the second comes to rest on the lower target.
    const auto r = RunGlissade("simulate live-wire --flick 1,1,1,0 1,3,1,0");
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json state = Json(r.out);
    EXPECT_EQ(state["moves"], 2);
    // The zapped block leaves the list entirely, yet its flick still counts, hence two moves and
    // one block.
    ASSERT_EQ(state["blocks"].size(), 1u);
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"x": 4, "y": 1, "kind": "zapper"},
        {"x": 5, "y": 1, "kind": "target", "lit": false, "switchedOn": true},
        {"x": 5, "y": 3, "kind": "target", "lit": true, "switchedOn": true}
    ])");
    // Comparing the whole array also catches an extra pad, a changed order or an added key. The
    // order of keys inside an object does not matter.
    EXPECT_EQ(state["pads"], expected);

    const auto turned = RunGlissade("simulate turnstile --flick 1,3,1,0");
    ASSERT_EQ(turned.status, 0) << turned.out;
    const nlohmann::json after = Json(turned.out);
    // The library compares integers and floating-point numbers by value, so 90 would match as well
    // as 90.0.
    EXPECT_EQ(after["blocks"][0]["rotation"], 90.0);
    EXPECT_EQ(after["pads"][1], nlohmann::json::parse(R"(
        {"x": 4, "y": 3, "kind": "rotate", "rotate": 90.0, "stopping": true, "switchedOn": true}
    )"));

    const auto vortex = RunGlissade("simulate wormhole");
    ASSERT_EQ(vortex.status, 0) << vortex.out;
    EXPECT_EQ(Json(vortex.out)["pads"][0], nlohmann::json::parse(R"(
        {"x": 3, "y": 1, "kind": "vortex", "switchedOn": true, "pair": {"x": 4, "y": 4}}
    )"));

    // The target is wired to the switch: covered but dead until the switch is pressed.
    const auto wired = RunGlissade("simulate wired --flick 5,3,-1,0");
    ASSERT_EQ(wired.status, 0) << wired.out;
    const nlohmann::json dead = Json(wired.out);
    EXPECT_FALSE(dead["complete"]);
    // The block has slid from 5,3 to 1,3 and covers the target. The solution's other flick parks a
    // block on 6,1, the switch, and only then is the level complete.
    EXPECT_EQ(dead["pads"], nlohmann::json::parse(R"([
        {"x": 6, "y": 1, "kind": "switch", "pressed": false},
        {"x": 1, "y": 3, "kind": "target", "lit": false, "switchedOn": false}
    ])"));
}

TEST(Simulate, ReportsEveryBotInItsOrder) {
    const auto r = RunGlissade("simulate clockwork --flick 1,1,0,1");
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json state = Json(r.out);
    // The bot is on 5,3 after one flick and on 5,1 after the second one in the table of solutions,
    // so this state is the halfway point.
    EXPECT_EQ(state["bots"], nlohmann::json::parse(R"([
        {"x": 5, "y": 3, "order": 0, "direction": 0, "rotateAmount": 90}
    ])"));
}

TEST(Simulate, BadInputExitsWithAClearMessage) {
    struct Case {
        const char* arguments;
        int status;
        const char* message;
    };
    // Status 2 goes with a flick whose text is not acceptable in itself. Status 1 goes with a
    // well-formed command that does not fit the level, or a level that cannot be loaded.
    // 2147483648 is one more than a 32-bit int holds.
    const Case cases[] = {
        {"simulate first-flick --flick 2,1,1,0", 1, "no block on square (2, 1)"},
        {"simulate first-flick --flick 1,1", 2, "bad flick '1,1'"},
        {"simulate first-flick --flick 1,1,0,0", 2, "bad flick"},
        // A direction that is none of the eight, however large its parts.
        {"simulate first-flick --flick 1,1,1,2", 2, "bad flick '1,1,1,2'"},
        {"simulate first-flick --flick 1,1,2147483647,-2147483648", 2, "each -1, 0 or 1"},
        {"simulate first-flick --flick 1,1,1,2147483648", 2, "bad flick"},
        {"simulate first-flick --flick 40,1,1,0", 1, "outside the 9x3 map"},
        {"simulate no-such-level", 1, "no level named 'no-such-level'"},
        // There, but nothing a level can be read from.
        {"simulate /etc", 1, "'/etc' is not a level file: it is a folder"},
        {"simulate /dev/null", 1, "'/dev/null' is not a level file: it is not a regular file"},
        {"simulate /etc/nothing-here", 1, "no level file '/etc/nothing-here'"},
    };
    for (const Case& c : cases) {
        const auto r = RunGlissade(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

// A direction is written as one step each way; a longer one is a slip, refused by name
// rather than read as the step it is a multiple of.
TEST(Simulate, AFlickDirectionIsOneStepEachWay) {
    // The control run: the same flick with a step of exactly -1 is accepted and carries the block
    // to x = 1, so the refusals below can only come from the size of the step.
    const auto left = RunGlissade("simulate wired --flick 5,3,-1,0", false);
    ASSERT_EQ(left.status, 0) << left.out;
    EXPECT_EQ(Json(left.out)["blocks"][1]["x"], 1) << left.out;
    // Reduced to their signs, -7,0 would be left and 2,-2 up-right, both real directions.
    // -2147483648 has no positive counterpart in 32 bits, so code that takes its absolute value
    // would overflow.
    for (const char* flick : {"5,3,-2147483648,0", "5,3,-7,0", "5,3,2,-2", "5,3,2147483647,0"}) {
        const auto r = RunGlissade(std::string("simulate wired --flick ") + flick);
        EXPECT_EQ(r.status, 2) << flick << "\n" << r.out;
        EXPECT_NE(r.out.find(std::string("bad flick '") + flick + "'"), std::string::npos) << r.out;
    }
}

}  // namespace

// A block that may only go right, once; the target lies the other way.
constexpr const char* kOneWayLevel = R"(guid = "7d0c2a52-3f7e-4a9a-9b1e-5c1f0e2d9a11"
name = "one-way"
title = "One Way"
scheme = 0
gadgets = ["BlockLimited"]
map = """
#########
#...a...#
#.......#
#x......#
#########
"""

[legend]
a = { block = "draggable", allow = ["right"], count = 1 }
x = { pad = "target" }
)";

TEST(Simulate, RefusesWhatThePlayerCannotDoUnlessDirect) {
    glissade::testing::TempFolder folder;
    const auto file = folder.Path() / "one-way.toml";
    // The temporary stream is closed at the end of this statement, so the level is fully on disk
    // before the child process opens it.
    std::ofstream(file) << kOneWayLevel;
    const std::string level = "simulate " + file.string() + " --data-dir " + folder.Path().string();

    // Left is not allowed and down is 90 degrees from right; up-right snaps onto right and
    // spends the one move; after it even right is refused. Each refused block stays.
    auto r = RunGlissade(level + " --flick 4,1,-1,0 --flick 4,1,0,1 --flick 4,1,1,-1" +
                         " --flick 7,1,-1,0 --flick 7,1,1,0");
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json state = Json(r.out);
    // The third row comes after the single move is spent, yet the reason given is the direction:
    // that rule is checked before the count. Refused flicks leave the exit status at 0 and do not
    // add to the moves.
    const std::pair<const char*, const char*> refused[] = {
        {"4,1,-1,0", "the block may not move in this direction"},
        {"4,1,0,1", "the block may not move in this direction"},
        {"7,1,-1,0", "the block may not move in this direction"},
        {"7,1,1,0", "the block has no moves left"},
    };
    ASSERT_EQ(state["refused"].size(), std::size(refused)) << r.out;
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_EQ(state["refused"][i]["flick"], refused[i].first);
        EXPECT_EQ(state["refused"][i]["reason"], refused[i].second);
    }
    EXPECT_EQ(state["moves"], 1);
    EXPECT_EQ(state["blocks"][0]["x"], 7);
    EXPECT_EQ(state["blocks"][0]["y"], 1);
    EXPECT_EQ(state["blocks"][0]["count"], 0);
    EXPECT_FALSE(state["complete"]);

    // The testers start moves straight on the block: left, then down past the count.
    r = RunGlissade(level + " --direct --flick 4,1,-1,0 --flick 1,1,0,1");
    ASSERT_EQ(r.status, 0) << r.out;
    state = Json(r.out);
    // Without refusals the key is absent, not an empty array. The check uses contains because
    // state is not const here, and indexing a missing key would insert it.
    EXPECT_FALSE(state.contains("refused")) << r.out;
    EXPECT_EQ(state["blocks"][0]["x"], 1);
    EXPECT_EQ(state["blocks"][0]["y"], 3);
    EXPECT_EQ(state["moves"], 2);
    EXPECT_TRUE(state["complete"]);
}

TEST(Simulate, RecordsTheFlicksItPlayedAsARecording) {
    glissade::testing::TempFolder folder;
    const auto file = folder.Path() / "solution.json";
    auto r = RunGlissade("simulate twin-targets --flick 1,1,1,0 1,3,0,1 1,4,1,0 --record '" +
                         file.string() + "' --data-dir '" + folder.Path().string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream in(file);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find('\n'), std::string::npos);  // compact
    const nlohmann::json recording = nlohmann::json::parse(text);
    EXPECT_EQ(recording["levelName"], "twin-targets");
    EXPECT_TRUE(recording["levelComplete"]);
    ASSERT_EQ(recording["moves"].size(), 3u);
    EXPECT_EQ(recording["moves"][0]["MoveDirection"], (nlohmann::json{{"x", 1}, {"y", 0}}));
    EXPECT_TRUE(recording["moves"][2]["MoveComplete"]);
    EXPECT_TRUE(recording["recordingTime"].is_number_integer());

    // An unfinished attempt is recorded as it stands; a file that cannot be written fails.
    r = RunGlissade("simulate twin-targets --flick 1,1,1,0 --record '" + file.string() + "'");
    // The path is the one the first run wrote with true, so reading false shows that the old
    // recording was replaced.
    EXPECT_FALSE(nlohmann::json::parse(std::ifstream(file))["levelComplete"]);
    // The folder "no" does not exist, so the file cannot be created. An unfinished level alone
    // exits with 0, so the 1 comes from the failed recording.
    r = RunGlissade("simulate twin-targets --flick 1,1,1,0 --record '" +
                    (folder.Path() / "no" / "such.json").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("cannot write the recording"), std::string::npos) << r.out;
}
