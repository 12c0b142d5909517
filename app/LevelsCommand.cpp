/*
 * Prints the catalogue as an aligned table, or measures the levels and writes the documentation
 * page, the chart or both. The command line fills one options object, and the presence of either
 * output path picks the writing branch, which skips the table entirely. Both branches load the
 * assets themselves and turn content errors into a message and exit status 1.
 */
#include "app/LevelsCommand.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/LevelDocs.h"
#include "content/Catalogue.h"
#include "content/ContentError.h"
#include "content/GameAssets.h"
#include "engine/core/Printable.h"
#include "engine/io/Files.h"
#include "progress/LevelManager.h"
#include "progress/PuzzleGadget.h"

namespace glissade {

namespace {

using Row = std::array<std::string, 4>;

// Columns line up by characters, not bytes, so that a title outside ASCII does not push
// the rest of its row along.
std::size_t Width(const std::string& text) {
    // In UTF-8 each byte after a character's first has the form 10xxxxxx, so those are skipped.
    // For "é", bytes C3 A9, C3 masks to C0 and counts while A9 masks to 80 and does not, giving
    // width 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Whether two paths name one file: the same path however written (through links, "..",
// a relative path), or two names of one file.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    // The weak form accepts a path whose last parts do not exist yet, as on a first run. A path
    // that cannot be resolved counts as different.
    std::error_code error;
    const std::filesystem::path realA = std::filesystem::weakly_canonical(a, error);
    if (error)
        return false;
    const std::filesystem::path realB = std::filesystem::weakly_canonical(b, error);
    if (error)
        return false;
    // The text comparison covers files not yet written; equivalent() adds two hard links to one
    // existing file, and its error overload gives false instead of throwing.
    return realA == realB || std::filesystem::equivalent(realA, realB, error);
}

int WriteDocs(const LevelsOptions& options) {
    // Checked before the measuring, so a usage mistake costs no solving; with one shared file the
    // page would replace the chart.
    if (options.markdown && options.chart && SameFile(*options.markdown, *options.chart)) {
        fmt::print(stderr,
                   "glissade: --markdown and --chart both name {}: the list and the chart need "
                   "a file each\n",
                   engine::Printable(options.chart->string()));
        return kUsageError;
    }
    std::vector<LevelDocRow> rows;
    try {
        rows = MeasureCatalogue(LoadGameAssets(DefaultContentFolder()));
    } catch (const ContentError& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return 1;
    }
    // Gives false after printing the reason, whether the folder or the file failed. A bare file
    // name has no parent, so no folder is made for it.
    const auto write = [](const std::filesystem::path& file, const std::string& text) {
        try {
            if (file.has_parent_path())
                std::filesystem::create_directories(file.parent_path());
            engine::WriteFileAtomic(file, text);
        } catch (const std::exception& e) {
            fmt::print(stderr, "glissade: cannot write {}: {}\n", file.string(), e.what());
            return false;
        }
        fmt::print("wrote {}\n", file.string());
        return true;
    };
    // The chart goes first, so a failed chart stops the run before a page linking to it is
    // written.
    if (options.chart && !write(*options.chart, ParChartSvg(rows)))
        return 1;
    if (options.markdown) {
        std::string link;
        if (options.chart) {
            // lexically_relative only compares path text, so both sides are made absolute first.
            // For docs/levels.md and docs/levels-par.svg the link is "levels-par.svg";
            // generic_string keeps forward slashes on every platform.
            const std::filesystem::path page = std::filesystem::absolute(*options.markdown);
            link = std::filesystem::absolute(*options.chart)
                       .lexically_relative(page.parent_path())
                       .generic_string();
        }
        if (!write(*options.markdown, LevelsMarkdown(rows, link, kLevelDocsCommand)))
            return 1;
    }
    // Unsolved levels only bring a warning: the files are already written and the status stays 0.
    const auto unsolved =
        std::count_if(rows.begin(), rows.end(), [](const LevelDocRow& r) { return !r.solved; });
    if (unsolved > 0) {
        fmt::print(stderr, "glissade: {} level{} without a solution the search could find\n",
                   unsolved, unsolved == 1 ? "" : "s");
    }
    return 0;
}

}  // namespace

int RunLevels(const LevelsOptions& options) {
    if (options.markdown || options.chart)
        return WriteDocs(options);
    LevelManager catalogue;
    try {
        const GameAssets assets = LoadGameAssets(DefaultContentFolder());
        catalogue = LoadCatalogue(assets.contentFolder,
                                  static_cast<int>(assets.colorSchemeManager->colorSchemes.size()));
    } catch (const ContentError& e) {
        fmt::print(stderr, "glissade: {}\n", e.what());
        return 1;
    }

    std::vector<Row> rows{{"name", "title", "stage", "gadgets"}};
    for (std::size_t i = 0; i < catalogue.levels.size(); ++i) {
        const SceneReference& level = catalogue.levels[i];
        // Integer division groups the levels; were levelsPerStage 10, indexes 0 to 9 would give
        // stage 1 and index 10 stage 2.
        const std::size_t stage = i / LevelManager::levelsPerStage + 1;
        rows.push_back({level.levelName, engine::Printable(level.levelTitle), std::to_string(stage),
                        GadgetList(level)});
    }
    // Three widths for four columns: the gadgets come last, so nothing after them needs lining up.
    std::array<std::size_t, 3> widths{};
    for (const Row& row : rows) {
        for (std::size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], Width(row[column]));
    }
    for (const Row& row : rows) {
        fmt::print("{:<{}}  {:<{}}  {:>{}}  {}\n", row[0], widths[0], row[1], widths[1], row[2],
                   widths[2], row[3]);
    }
    return 0;
}

Command AddLevelsCommand(const CommandLine& line) {
    auto options = std::make_shared<LevelsOptions>();
    CLI::App* command =
        line.app.add_subcommand("levels", "List the levels in play order, with their gadgets");
    command
        ->add_option("--markdown", options->markdown,
                     "Measure every level and write the level list\nas Markdown")
        ->type_name("FILE.md");
    command->add_option("--chart", options->chart, "Write a chart of par through the game as SVG")
        ->type_name("FILE.svg");
    command->footer(
        "docs/levels.md and its chart are made this way, never by hand:\n"
        "  glissade levels --markdown docs/levels.md --chart docs/levels-par.svg");
    // Parsing writes into the options after this function has returned, so the lambda shares their
    // ownership to keep them alive.
    return {command, [options] { return RunLevels(*options); }};
}

}  // namespace glissade
