/*
 * Builds the command line from the list of commands, parses it and runs the one chosen. Each
 * command registers its options before the parse and returns a subcommand paired with a run
 * function. The parse fills the option objects, and the run function's result becomes the exit
 * status.
 */
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Version.h"
#include "app/Commands.h"

namespace {

// Parses the command line; the exit status when it is not to be run (help, the version or
// a mistake on it, printed), nothing when it is.
std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
    // Help, version and unknown arguments are kinds of ParseError too, so their handlers must come
    // before the general one.
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ExtrasError&) {
        fmt::print(stderr, "glissade: unknown command or argument '{}'; see 'glissade --help'\n",
                   app.remaining().empty() ? std::string() : app.remaining().front());
        return glissade::kUsageError;
    } catch (const CLI::ParseError& e) {
        // The help that lists the option at fault: the program's own options are not in a
        // command's help.
        const std::string_view message = e.what();
        // A bad value for an option of solve points to 'glissade solve --help'; an error in one of
        // the program's own options points to 'glissade --help'.
        std::string command = "glissade";
        const auto ownOption = [&](const CLI::Option* option) {
            return message.starts_with(option->get_name() + ":");
        };
        const auto own = app.get_options();
        if (std::none_of(own.begin(), own.end(), ownOption)) {
            for (const CLI::App* sub : app.get_subcommands())
                command += " " + sub->get_name();
        }
        fmt::print(stderr, "glissade: {}\nSee '{} --help'.\n", e.what(), command);
        return glissade::kUsageError;
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace glissade;
    CLI::App app{"Glissade: a sliding-block puzzle game", "glissade"};
    app.get_formatter()->column_width(28);
    app.set_version_flag("--version", kApplicationVersion);
    app.require_subcommand(0, 1);
    // Lets the program's own options also be written after the command's name.
    app.fallthrough();

    // Declared before the commands, which hold references to it.
    CommonOptions common;
    AddCommonOptions(app, common);
    // Leaves out the program's name, so argc must be at least 1.
    const CommandLine line{app, common, std::span<char* const>(argv, argc).subspan(1)};
    std::vector<Command> commands;
    for (const AddCommand add : Commands())
        commands.push_back(add(line));
    app.footer("Without a command, 'play' runs. 'glissade COMMAND --help' tells more.");

    if (const std::optional<int> status = Parse(app, argc, argv))
        return *status;
    try {
        const auto chosen =
            std::find_if(commands.begin(), commands.end(),
                         [](const Command& command) { return command.subcommand->parsed(); });
        // Without a command the first in the list runs, so 'play' has to stay first for the footer
        // to be true.
        return chosen != commands.end() ? chosen->run() : commands.front().run();
    } catch (const std::exception& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return 1;
    }
}
