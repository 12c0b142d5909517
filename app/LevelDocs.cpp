/*
 * Measures the catalogue's levels with the solver and lays the results out as a Markdown page and
 * an SVG chart. MeasureCatalogue does the slow work once and gives one row per level in play
 * order; LevelsMarkdown and ParChartSvg only format those rows, touch no files and return their
 * text. Both rely on the rows being in order with places counted from 1. A level the solver could
 * not settle stays in the table with a question mark for its par, and has no point on the chart.
 */
#include "app/LevelDocs.h"

#include <fmt/format.h>

#include <algorithm>

#include "content/BoardModelBuilder.h"
#include "content/Catalogue.h"
#include "content/LevelFile.h"
#include "content/pictures/BadgePictures.h"
#include "core/model/Solver.h"
#include "progress/LevelManager.h"
#include "progress/PuzzleGadget.h"

namespace glissade {

namespace {

// A table cell: pipes would end the cell early.
std::string Cell(const std::string& text) {
    // For example, "a|b" comes out as "a\|b", which Markdown shows as a plain pipe.
    std::string out;
    for (const char c : text) {
        if (c == '|')
            out += '\\';
        out += c;
    }
    return out;
}

// Markup text: the five characters XML reserves.
std::string Escaped(const std::string& text) {
    // Built character by character into a new string, so the ampersands of the entities it adds
    // are not escaped a second time.
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A share as a whole percentage, 1 of 3 being 33%. Zero positions would divide by zero and are
// shown as 0%.
std::string Percent(std::size_t part, std::size_t whole) {
    if (whole == 0)
        return "0%";
    return fmt::format("{:.0f}%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
}

}  // namespace

// The gadget names joined by commas, or a dash, so that a level without gadgets does not leave a
// hole in the table.
std::string GadgetList(const SceneReference& level) {
    if (level.puzzleGadgets.empty())
        return "-";
    std::string text;
    for (const PuzzleGadget gadget : level.puzzleGadgets) {
        if (!text.empty())
            text += ", ";
        text += NameOf(gadget);
    }
    return text;
}

// Loads each level file, builds its board model and has the solver search it. Nothing is caught
// here: a content fault in one level leaves through the caller and no rows are returned.
std::vector<LevelDocRow> MeasureCatalogue(const GameAssets& assets) {
    const int schemes = static_cast<int>(assets.colorSchemeManager->colorSchemes.size());
    const LevelManager catalogue = LoadCatalogue(assets.contentFolder, schemes);
    model::Solver solver;
    std::vector<LevelDocRow> rows;
    for (std::size_t i = 0; i < catalogue.levels.size(); ++i) {
        const SceneReference& reference = catalogue.levels[i];
        const LevelData level = LoadLevelFile(
            assets.contentFolder / "levels" / (reference.levelName + ".toml"), schemes);
        LevelDocRow row;
        row.place = static_cast<int>(i) + 1;
        // Whole-number division puts levels into stages: with 10 levels a stage, index 9 is still
        // stage 1 and index 10 opens stage 2.
        row.stage = static_cast<int>(i / LevelManager::levelsPerStage) + 1;
        row.name = reference.levelName;
        row.title = reference.levelTitle;
        row.gadgets = GadgetList(reference);
        row.badge = BadgeOfPicture(reference.menuBadge);
        row.width = level.width;
        row.height = level.height;
        const BoardModel model = BuildBoardModel(level);
        const model::LevelStats stats = solver.Analyse(model.layout, model.board);
        // Both conditions count: a result marked exhausted is not taken as solved, even if it says
        // solvable. The par is copied either way, so readers of a row must look at `solved` before
        // they trust it.
        row.solved = stats.solvable && !stats.exhausted;
        row.par = stats.par;
        row.reachableStates = stats.reachableStates;
        row.deadEndStates = stats.deadEndStates;
        row.optimalFirstMoves = stats.optimalFirstMoves.size();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string LevelsMarkdown(const std::vector<LevelDocRow>& rows, const std::string& chartLink,
                           const std::string& command) {
    std::string text = "# The levels\n\n";
    text += fmt::format(
        "Every level of `data/catalogue.toml` in play order, measured by the solver on the "
        "board model. Made by `{}`: edit the level files, not this page.\n\n",
        command);
    text +=
        "*Par* is the moves of a shortest solution; *positions* those the level can reach from "
        "its start; *dead ends* the positions from which it can no longer be solved; *first "
        "moves* how many different moves start a shortest solution. Fewer first moves and "
        "more dead ends make a level harder.\n\n";
    if (!chartLink.empty())
        text += fmt::format("![Par of every level, in play order]({})\n\n", chartLink);
    text +=
        "| # | stage | name | title | gadgets | badge | board | par | positions | dead ends | "
        "first moves |\n";
    text += "|--:|--:|---|---|---|---|--:|--:|--:|--:|--:|\n";
    // Names, titles and gadget lists are free text and go through Cell; the other columns are
    // numbers or the badge's name. Dead ends show the count and its share of the reachable
    // positions, such as 30 of 120 as "30 (25%)".
    for (const LevelDocRow& r : rows) {
        const std::string par = r.solved ? std::to_string(r.par) : "?";
        text += fmt::format("| {} | {} | {} | {} | {} | {} | {}x{} | {} | {} | {} ({}) | {} |\n",
                            r.place, r.stage, Cell(r.name), Cell(r.title), Cell(r.gadgets), r.badge,
                            r.width, r.height, par, r.reachableStates, r.deadEndStates,
                            Percent(r.deadEndStates, r.reachableStates), r.optimalFirstMoves);
    }
    return text;
}

// Draws from back to front, since later SVG elements cover earlier ones: background, stage bands,
// grid and labels, the par line, its points, and the frame last. Sizes are worked out from the
// number of rows, and an empty list still gives a valid chart with axes but no line.
std::string ParChartSvg(const std::vector<LevelDocRow>& rows) {
    // The plot area and the room around it for the labels.
    constexpr double kLeft = 70, kRight = 20, kTop = 40, kBottom = 60;
    constexpr double kPlotHeight = 300;
    // At least 1, so that the division for the step below has no zero in it.
    const int levels = std::max<int>(1, static_cast<int>(rows.size()));
    // The levels share 880 units of width within limits: 50 levels get 17.6 each, 10 get the upper
    // limit of 40 instead of 88, and 200 get the lower limit of 7, which makes the chart 1400 wide
    // instead of squeezing them.
    const double step = std::clamp(880.0 / levels, 7.0, 40.0);  // across per level
    const double plotWidth = step * levels;
    const double width = kLeft + plotWidth + kRight;
    const double height = kTop + kPlotHeight + kBottom;
    // Starts at 1, not 0, because the axis top worked out from it is a divisor in `y`.
    int most = 1;
    for (const LevelDocRow& r : rows)
        most = std::max(most, r.par);
    // The axis ends on a tick, the highest par rounded up to the next one: a par of 12 gives ticks
    // of 5 and a top of 15, while 30 gives ticks of 10 and a top of 30.
    const int tick = most <= 10 ? 1 : most <= 25 ? 5 : 10;
    const int top = (most + tick - 1) / tick * tick;
    // The half step puts a level in the middle of its column: with a step of 20, place 1 lies at
    // 70 + 10 = 80.
    const auto x = [&](int place) { return kLeft + (place - 0.5) * step; };
    // SVG counts downwards, so the par is turned over: 0 lies at 340, the bottom of the plot, and
    // the top par at 40.
    const auto y = [&](int par) { return kTop + kPlotHeight * (1.0 - par / double(top)); };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:.0f}\" height=\"{1:.0f}\" "
        "viewBox=\"0 0 {0:.0f} {1:.0f}\" font-family=\"DejaVu Sans, Verdana, sans-serif\" "
        "font-size=\"13\">\n",
        width, height);
    svg +=
        fmt::format("<rect width=\"{:.0f}\" height=\"{:.0f}\" fill=\"#ffffff\"/>\n", width, height);
    // The stages, as bands of alternating shade, named along the top.
    const int stages = (static_cast<int>(rows.size()) + LevelManager::levelsPerStage - 1) /
                       LevelManager::levelsPerStage;
    // The stage count is rounded up, so 23 levels at 10 a stage make three bands. The last band is
    // cut at the number of rows and is 3 levels wide there, not 10.
    for (int s = 0; s < stages; ++s) {
        const int first = s * LevelManager::levelsPerStage;
        const int last =
            std::min<int>(static_cast<int>(rows.size()), first + LevelManager::levelsPerStage);
        const double left = kLeft + first * step;
        const double bandWidth = (last - first) * step;
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" "
            "fill=\"{}\"/>\n",
            left, kTop, bandWidth, kPlotHeight, s % 2 == 0 ? "#eef3fa" : "#f8f9fb");
        // A last band of a level or two (the final level after the stages) has no room for
        // a name: it would run into the stage before.
        if (last - first >= 3) {
            svg += fmt::format(
                "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" fill=\"#445\">Stage "
                "{}</text>\n",
                left + bandWidth / 2, kTop - 10, s + 1);
        }
    }
    // The par axis, with a faint line at every tick.
    for (int p = 0; p <= top; p += tick) {
        svg += fmt::format(
            "<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#d0d6e0\" "
            "stroke-width=\"1\"/>\n",
            kLeft, y(p), kLeft + plotWidth, y(p));
        // The y of SVG text is its baseline; 4 units further down bring the digits level with
        // their line.
        svg += fmt::format(
            "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\" fill=\"#333\">{}</text>\n",
            kLeft - 8, y(p) + 4, p);
    }
    svg += fmt::format(
        "<text transform=\"translate(20 {:.1f}) rotate(-90)\" text-anchor=\"middle\" "
        "fill=\"#333\">par (moves)</text>\n",
        kTop + kPlotHeight / 2);
    // The level axis: the first level of every stage numbered, and the last level.
    for (const LevelDocRow& r : rows) {
        // With 10 levels a stage and 23 levels, the places 1, 11, 21 and 23 are numbered.
        if ((r.place - 1) % LevelManager::levelsPerStage != 0 &&
            r.place != static_cast<int>(rows.size()))
            continue;
        svg += fmt::format(
            "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" fill=\"#333\">{}</text>\n",
            x(r.place), kTop + kPlotHeight + 18, r.place);
    }
    svg += fmt::format(
        "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" fill=\"#333\">level, in play "
        "order</text>\n",
        kLeft + plotWidth / 2, kTop + kPlotHeight + 44);
    // The par of each level, joined up, each point named for a reader who points at it.
    std::string line;
    // An unsolved level adds no point, so the line runs straight from the solved level before it
    // to the one after.
    for (const LevelDocRow& r : rows) {
        if (r.solved)
            line += fmt::format("{}{:.1f},{:.1f}", line.empty() ? "" : " ", x(r.place), y(r.par));
    }
    if (!line.empty()) {
        svg += fmt::format(
            "<polyline points=\"{}\" fill=\"none\" stroke=\"#3b6fb6\" stroke-width=\"2\"/>\n",
            line);
    }
    for (const LevelDocRow& r : rows) {
        if (!r.solved)
            continue;
        // Points shrink with the step so that neighbours do not touch: a radius of 2.8 at a step
        // of 7, and 5 from a step of 12.5 on. Title and name are escaped, as an ampersand or angle
        // bracket in them would break the markup.
        svg += fmt::format(
            "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"{}\"><title>{}. {} ({}): "
            "par {}</title></circle>\n",
            x(r.place), y(r.par), std::min(5.0, step / 2.5),
            r.badge == "challenge" ? "#d0382a" : "#3b6fb6", r.place, Escaped(r.title),
            Escaped(r.name), r.par);
    }
    svg += fmt::format(
        "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"none\" "
        "stroke=\"#889\" stroke-width=\"1\"/>\n",
        kLeft, kTop, plotWidth, kPlotHeight);
    svg += "</svg>\n";
    return svg;
}

}  // namespace glissade
