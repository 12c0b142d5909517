/*
 * Turns a level into its one-line code, or a code back into a level file. The command line fills
 * one set of options, and the closure returned with the subcommand hands them on once parsing is
 * done. A level name selects encoding; otherwise the code is decoded and the result written to the
 * given file. Failures are printed to stderr where they are met and end the run with 1.
 */
#include "app/CodeCommand.h"

#include <fmt/format.h>

#include <filesystem>
#include <memory>

#include "content/ContentError.h"
#include "content/LevelCode.h"
#include "content/LevelText.h"
#include "engine/io/Files.h"
#include "play/LevelLoading.h"

namespace glissade {

int RunCode(const CodeOptions& options) {
    if (options.level) {
        std::optional<CommandLevel> loaded = LoadLevelForCommand(*options.level);
        if (!loaded)
            return 1;
        try {
            fmt::print("{}\n", EncodeLevelCode(loaded->level));
        } catch (const ContentError& e) {
            fmt::print(stderr, "glissade: {}\n", e.what());
            return 1;
        }
        return 0;
    }
    // From here on decode and out are dereferenced without a check. That holds because the closure
    // below turns away a run with neither a level nor a code, and --decode needs --out.
    const std::optional<GameAssets> assets = LoadAssetsForCommand();
    if (!assets)
        return 1;
    LevelData level;
    try {
        level = DecodeLevelCode(*options.decode,
                                static_cast<int>(assets->colorSchemeManager->colorSchemes.size()));
    } catch (const ContentError& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return 1;
    }
    const std::filesystem::path file = *options.out;
    std::error_code error;
    // symlink_status looks at the link itself, so a symbolic link is refused rather than followed,
    // as are folders and devices. A missing file or an existing regular one may be written. The
    // error_code overload does not throw; a failed query gives a type that is refused too.
    const auto kind = std::filesystem::symlink_status(file, error).type();
    if (kind != std::filesystem::file_type::not_found &&
        kind != std::filesystem::file_type::regular) {
        fmt::print(stderr, "glissade: {} is no regular file; it is left alone\n", file.string());
        return 1;
    }
    try {
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path());
        engine::WriteFileAtomic(file, WriteLevelText(level));
    } catch (const std::exception& e) {
        fmt::print(stderr, "glissade: cannot write {}: {}\n", file.string(), e.what());
        return 1;
    }
    fmt::print("wrote {} ({})\n", file.string(), level.reference.levelTitle);
    return 0;
}

Command AddCodeCommand(const CommandLine& line) {
    auto options = std::make_shared<CodeOptions>();
    CLI::App* command =
        line.app.add_subcommand("code", "Print a level's code, or write the level of a code");
    CLI::Option* level =
        command->add_option("LEVEL", options->level, "A level's name or file")->type_name("LEVEL");
    CLI::Option* decode = command->add_option("--decode", options->decode, "Read this code instead")
                              ->type_name("CODE")
                              ->excludes(level);
    command->add_option("--out", options->out, "The level file to write the code's level to")
        ->type_name("FILE.toml")
        ->needs(decode);
    // The need runs both ways, so neither --decode nor --out is accepted alone. It is stated after
    // --out is added because the name must already be known.
    decode->needs("--out");
    command->require_option(1, 3);
    command->footer(
        "A code is a level as one line of text, to send to a friend: the same level gives\n"
        "the same code on every build. The format is in docs/level-codes.md.");
    return {command, [options] {
                if (!options->level && !options->decode) {
                    fmt::print(stderr, "glissade: give a LEVEL, or --decode CODE --out FILE\n");
                    return kUsageError;
                }
                return RunCode(*options);
            }};
}

}  // namespace glissade
