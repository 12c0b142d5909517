#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

struct Result {
    int status;
    std::string out;
};

Result RunGlissade(const std::string& arguments) {
    const std::string command = std::string(GLISSADE_EXECUTABLE) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {WEXITSTATUS(status), out};
}

nlohmann::json Json(const std::string& out) {
    // Diagnostic lines go to stderr, merged here; the JSON object is the rest.
    return nlohmann::json::parse(out.substr(out.find('{'), out.rfind('}') - out.find('{') + 1));
}

TEST(Simulate, PlaysTheExampleLevelsToTheirSolutions) {
    struct Case {
        const char* arguments;
        int moves;
        std::vector<std::pair<int, int>> squares;
    };
    const Case cases[] = {
        {"first-flick --flick 1,1,1,0", 1, {{7, 1}}},
        {"long-haul --flick 1,1,1,0 15,1,0,1", 2, {{15, 3}}},
        {"backstop --flick 1,1,1,0 --flick 4,1,0,1", 2, {{4, 3}, {4, 4}}},
        {"twin-targets --flick 1,1,1,0 1,3,0,1 1,4,1,0", 3, {{6, 1}, {6, 4}}},
    };
    for (const Case& c : cases) {
        const Result r = RunGlissade(std::string("simulate ") + c.arguments);
        ASSERT_EQ(r.status, 0) << r.out;
        const nlohmann::json state = Json(r.out);
        EXPECT_TRUE(state["complete"]) << c.arguments;
        EXPECT_FALSE(state["busy"]);
        EXPECT_EQ(state["moves"], c.moves);
        ASSERT_EQ(state["blocks"].size(), c.squares.size());
        for (std::size_t i = 0; i < c.squares.size(); ++i) {
            EXPECT_EQ(state["blocks"][i]["x"], c.squares[i].first) << c.arguments;
            EXPECT_EQ(state["blocks"][i]["y"], c.squares[i].second) << c.arguments;
            EXPECT_EQ(state["blocks"][i]["kind"], "draggable");
        }
    }
}

TEST(Simulate, AnUnfinishedLevelReportsWhereTheBlocksStand) {
    const Result r = RunGlissade("simulate twin-targets --flick 1,3,1,0");
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json state = Json(r.out);
    EXPECT_FALSE(state["complete"]);
    EXPECT_EQ(state["moves"], 1);
    EXPECT_EQ(state["blocks"][1]["x"], 6);
    EXPECT_EQ(state["blocks"][1]["y"], 3);
    EXPECT_EQ(state["targets"][0]["lit"], false);
}

TEST(Simulate, BadInputExitsWithAClearMessage) {
    struct Case {
        const char* arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"simulate first-flick --flick 2,1,1,0", 1, "no block on square (2, 1)"},
        {"simulate first-flick --flick 1,1", 2, "bad flick '1,1'"},
        {"simulate first-flick --flick 1,1,0,0", 2, "bad flick"},
        {"simulate first-flick --flick 40,1,1,0", 1, "outside the 9x3 map"},
        {"simulate no-such-level", 1, "no-such-level.toml: no such file"},
    };
    for (const Case& c : cases) {
        const Result r = RunGlissade(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

}  // namespace
