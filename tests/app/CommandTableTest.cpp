// The desktop program's commands as its table adds them: each under a name of its own, each
// with a help line, and each named in the README's command table.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.h"

namespace {

using glissade::Command;
using glissade::CommandLine;
using glissade::CommonOptions;

// The command names of the README's table of commands: "| `NAME ..." rows.
std::vector<std::string> ReadmeCommands() {
    std::ifstream file(std::string(GLISSADE_SOURCE_DIR) + "/README.md");
    std::vector<std::string> names;
    std::string row;
    bool inTable = false;
    while (std::getline(file, row)) {
        if (row.starts_with("| command")) {
            inTable = true;
            continue;
        }
        if (inTable && !row.starts_with("|"))
            break;
        if (inTable && row.starts_with("| `")) {
            const std::size_t end = row.find_first_of(" `", 3);
            names.push_back(row.substr(3, end - 3));
        }
    }
    return names;
}

TEST(CommandTable, EveryCommandHasANameAndHelpOfItsOwnAndIsInTheReadme) {
    CLI::App app{"test", "glissade"};
    CommonOptions common;
    glissade::AddCommonOptions(app, common);
    const CommandLine line{app, common, {}};
    std::vector<Command> commands;
    for (const glissade::AddCommand add : glissade::Commands())
        commands.push_back(add(line));

    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front().subcommand->get_name(), "play") << "play runs without a command";
    std::set<std::string> names;
    for (const Command& command : commands) {
        ASSERT_NE(command.subcommand, nullptr);
        const std::string name = command.subcommand->get_name();
        EXPECT_TRUE(names.insert(name).second) << name << " is added twice";
        EXPECT_FALSE(command.subcommand->get_description().empty()) << name;
        EXPECT_TRUE(command.run) << name << " has nothing to run";
    }
    const std::vector<std::string> readme = ReadmeCommands();
    EXPECT_EQ(std::set<std::string>(readme.begin(), readme.end()), names)
        << "the README's command table and the program's commands differ";
}

}  // namespace
