/*
 * Turns a finished DifficultyReport into an HTML page with inline SVG charts and into CSV text,
 * and puts both on disk. WriteReport makes the folder, then renders each text in memory before
 * handing it to WriteAtomically. The three chart functions share one path: find the highest value,
 * let StartChart open the SVG and fix the scale, add bars and flag marks through the returned
 * Chart, and close the element themselves. Level titles and flags pass through Escape on their way
 * into markup and through CsvField on their way into CSV. No state is kept between calls.
 */
#include "stats/ReportPage.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace glissade::stats {

namespace {

// Stages are cut purely by position in the report: the levels at indexes 0 to 11 form stage 1, 12
// to 23 stage 2, and so on.
constexpr int kLevelsPerStage = 12;
// The plot area in SVG units. The left margin holds the value labels and the rotated axis title,
// the top margin the title and legend line; StartChart adds 16 on the right and 44 below, so the
// whole image is 1048 by 278.
constexpr double kChartLeft = 64, kChartTop = 34, kChartHeight = 200, kChartWidth = 968;
constexpr const char* kStarted = "#8fb3de";
constexpr const char* kSolved = "#2a5d9f";
constexpr const char* kPar = "#d98c00";
constexpr const char* kFlagged = "#c0392b";

// Works in one pass over the input, so the ampersands it writes are not escaped again. It must be
// applied once to raw text: a second call would show the entities themselves. Bytes of multi-byte
// UTF-8 characters match no case and pass through unchanged.
std::string Escape(std::string_view text) {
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
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A missing value becomes empty text, which keeps "no figure" apart from a real 0 in the table and
// the CSV.
std::string Figure(const std::optional<int>& value) {
    return value ? std::to_string(*value) : std::string();
}

// A step for the value axis that gives four to eight lines up to `top`.
double AxisStep(double top) {
    // The floor of 1 keeps the logarithm from going negative and the step from falling below one
    // whole unit, so the rounded axis labels never repeat. For a top of 230, raw is 46 and power
    // is 10; 46 exceeds 10 and 20 but not 50, so the step is 50.
    const double raw = std::max(1.0, top / 5.0);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * power)
            return m * power;
    }
    // Raw is below ten times power by the way power is found, so the loop normally returns first;
    // this covers rounding in the logarithm.
    return 10.0 * power;
}

// The frame of one chart: stage bands, value lines, and the axis titles. Gives the y of a
// value, the x of a level's slot and the slot's width.
struct Chart {
    std::size_t levels;
    double top;  // the value at the top of the chart
    // Counting at least one level avoids a division by zero for an empty report.
    double Slot() const {
        return kChartWidth / static_cast<double>(std::max<std::size_t>(1, levels));
    }
    double X(std::size_t i) const { return kChartLeft + Slot() * static_cast<double>(i); }
    // SVG y grows downwards, so the scale is turned over: 0 lies at y 234 and `top` at y 34. With
    // a top of 250, the value 100 lies at 34 + 200 * 0.6 = 154. `top` must not be 0, which
    // StartChart ensures.
    double Y(double value) const { return kChartTop + kChartHeight * (1.0 - value / top); }
};

// Appends the opening svg tag, background, bands, value lines and titles, and leaves the element
// open: the caller draws on top and must append the closing tag. `title` and `axis` are escaped
// here, but `legend` goes in as markup, so it has to come from LegendKey.
Chart StartChart(std::string& svg, const std::string& title, const std::string& axis,
                 std::size_t levels, double highest, const std::string& legend) {
    const double step = AxisStep(highest);
    // Rounds the highest value up to a whole number of steps, so the top line closes the frame:
    // 230 with a step of 50 gives 250. The outer max keeps the top at one step or more when
    // `highest` is 0.
    Chart chart{levels, std::max(step, std::ceil(highest / step) * step)};
    const double width = kChartLeft + kChartWidth + 16, height = kChartTop + kChartHeight + 44;
    svg += fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" viewBox=\"0 0 {0} {1}\" "
        "width=\"{0}\" height=\"{1}\" font-family=\"DejaVu Sans, Verdana, sans-serif\" "
        "font-size=\"13\">\n<title>{2}</title>\n<rect width=\"{0}\" height=\"{1}\" "
        "fill=\"#ffffff\"/>\n",
        width, height, Escape(title));
    // Bands are drawn before the lines and bars because later SVG elements cover earlier ones.
    // Thirty levels give bands of 12, 12 and 6; no levels give none.
    for (std::size_t stage = 0; stage * kLevelsPerStage < levels; ++stage) {
        const std::size_t first = stage * kLevelsPerStage;
        const std::size_t count = std::min<std::size_t>(kLevelsPerStage, levels - first);
        // The band's width decides its label. With 123 levels a slot is about 7.9 wide: a full
        // stage is about 94 and gets its whole name, while the last three levels make about 24 and
        // get just "11".
        const double x = chart.X(first), w = chart.Slot() * static_cast<double>(count);
        // A stage cut short (the last one) is too narrow for its whole name.
        const std::string name = w >= 72   ? fmt::format("Stage {}", stage + 1)
                                 : w >= 18 ? std::to_string(stage + 1)
                                           : std::string();
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"/>\n"
            "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" fill=\"#445\">{}</text>\n",
            x, kChartTop, w, kChartHeight, stage % 2 == 0 ? "#eef3fa" : "#f8f9fb", x + w / 2,
            kChartTop + kChartHeight + 24, name);
    }
    // The small margin keeps the topmost line if adding up the steps ends a hair above the top.
    // Steps are whole numbers, so rounding the label loses nothing.
    for (double v = 0; v <= chart.top + 1e-9; v += step) {
        svg += fmt::format(
            "<line x1=\"{:.1f}\" x2=\"{:.1f}\" y1=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#d5dbe3\"/>\n"
            "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\" fill=\"#445\">{}</text>\n",
            kChartLeft, kChartLeft + kChartWidth, chart.Y(v), chart.Y(v), kChartLeft - 6,
            chart.Y(v) + 4, static_cast<long long>(std::llround(v)));
    }
    svg += fmt::format(
        "<text x=\"{:.1f}\" y=\"20\" font-weight=\"bold\" fill=\"#223\">{}</text>\n"
        "<text x=\"{:.1f}\" y=\"20\" text-anchor=\"end\" fill=\"#445\">{}</text>\n"
        "<text x=\"16\" y=\"{:.1f}\" fill=\"#445\" transform=\"rotate(-90 16 {:.1f})\" "
        "text-anchor=\"middle\">{}</text>\n",
        kChartLeft, Escape(title), kChartLeft + kChartWidth, legend, kChartTop + kChartHeight / 2,
        kChartTop + kChartHeight / 2, Escape(axis));
    return chart;
}

// Returns finished markup with the text already escaped and spacing at the end, so that several
// keys can simply be joined into one legend.
std::string LegendKey(const char* colour, const std::string& text) {
    return fmt::format("<tspan fill=\"{}\">&#9632;</tspan> {} &#160; ", colour, Escape(text));
}

// Draws nothing when the range is empty, so a zero or missing figure leaves its slot bare. The tip
// becomes a title element inside the bar, which browsers show on hover.
void Bar(std::string& svg, const Chart& chart, std::size_t i, double from, double to,
         const char* colour, double inset, const std::string& tip) {
    if (to <= from)
        return;
    // With many levels the insets can use up the whole slot: at 484 levels a slot is 2 wide, and
    // an inset of 1.5 would give a width of -1. The minimum of 1 keeps such a bar visible.
    const double x = chart.X(i) + inset, w = std::max(1.0, chart.Slot() - 2 * inset);
    // A rect is placed by its upper edge, which belongs to the larger value `to`; the height is
    // the distance down to `from`.
    svg += fmt::format(
        "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\">"
        "<title>{}</title></rect>\n",
        x, chart.Y(to), w, chart.Y(from) - chart.Y(to), colour, Escape(tip));
}

// A red mark under the slot of a level that stands out.
void FlagMarks(std::string& svg, const Chart& chart, const DifficultyReport& report) {
    for (std::size_t i = 0; i < report.levels.size(); ++i) {
        if (report.levels[i].flags.empty())
            continue;
        // The tip of the triangle sits 4 below the plot and its base 6 lower, which leaves it
        // above the stage names, whose baseline is 24 below the plot.
        const double x = chart.X(i) + chart.Slot() / 2, y = kChartTop + kChartHeight + 4;
        svg += fmt::format(
            "<path d=\"M{:.1f} {:.1f} l3.5 6 h-7 z\" fill=\"{}\"><title>{}</title></path>\n", x, y,
            kFlagged, Escape(report.levels[i].level.title));
    }
}

std::string PlayersChart(const DifficultyReport& report) {
    std::string svg;
    // Starting at 1 rather than 0 gives an empty report, or one without players, a usable axis.
    double highest = 1;
    for (const LevelReport& r : report.levels)
        highest = std::max(highest, static_cast<double>(r.players));
    const Chart chart =
        StartChart(svg, "Players per level", "players", report.levels.size(), highest,
                   LegendKey(kStarted, "started") + LegendKey(kSolved, "solved") +
                       LegendKey(kFlagged, "stands out"));
    for (std::size_t i = 0; i < report.levels.size(); ++i) {
        const LevelReport& r = report.levels[i];
        const std::string tip = fmt::format("{} ({}): {} started, {} solved", r.level.title, i + 1,
                                            r.players, r.solved);
        // Order and insets matter here: the solved bar is painted over the started bar and is
        // narrower by 1 on each side, so the started colour shows as a rim and above the solved
        // part.
        Bar(svg, chart, i, 0, static_cast<double>(r.players), kStarted, 0.5, tip);
        Bar(svg, chart, i, 0, static_cast<double>(r.solved), kSolved, 1.5, tip);
    }
    FlagMarks(svg, chart, report);
    svg += "</svg>\n";
    return svg;
}

std::string MovesChart(const DifficultyReport& report) {
    std::string svg;
    double highest = 1;
    // Par takes part in the scale so that its line stays inside the frame even where it lies above
    // the players' moves. A missing percentile counts as 0 and so does not affect the scale.
    for (const LevelReport& r : report.levels)
        highest = std::max({highest, static_cast<double>(r.p90Moves.value_or(0)),
                            static_cast<double>(r.level.par)});
    const Chart chart =
        StartChart(svg, "Moves to solve against par", "moves", report.levels.size(), highest,
                   LegendKey(kStarted, "90th percentile") + LegendKey(kSolved, "median") +
                       LegendKey(kPar, "par") + LegendKey(kFlagged, "stands out"));
    for (std::size_t i = 0; i < report.levels.size(); ++i) {
        const LevelReport& r = report.levels[i];
        const std::string tip =
            fmt::format("{} ({}): par {}, median {}, 90th percentile {}", r.level.title, i + 1,
                        r.level.par, Figure(r.medianMoves), Figure(r.p90Moves));
        Bar(svg, chart, i, 0, r.p90Moves.value_or(0), kStarted, 0.5, tip);
        Bar(svg, chart, i, 0, r.medianMoves.value_or(0), kSolved, 1.5, tip);
        // A par of 0 or less means there is no line to draw; the table likewise leaves its par
        // cell blank. The line comes after the bars so that they do not hide it, and it spans the
        // whole slot.
        if (r.level.par > 0)
            svg += fmt::format(
                "<line x1=\"{:.1f}\" x2=\"{:.1f}\" y1=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"{}\" "
                "stroke-width=\"2.5\"><title>{}</title></line>\n",
                chart.X(i), chart.X(i) + chart.Slot(), chart.Y(r.level.par), chart.Y(r.level.par),
                kPar, Escape(tip));
    }
    FlagMarks(svg, chart, report);
    svg += "</svg>\n";
    return svg;
}

std::string StopsChart(const DifficultyReport& report) {
    std::string svg;
    double highest = 1;
    for (const LevelReport& r : report.levels)
        highest = std::max(highest, static_cast<double>(r.stoppedHere));
    const Chart chart = StartChart(
        svg, "Where players stop (each player's furthest level)", "players", report.levels.size(),
        highest, LegendKey(kSolved, "players") + LegendKey(kFlagged, "stands out"));
    for (std::size_t i = 0; i < report.levels.size(); ++i) {
        const LevelReport& r = report.levels[i];
        Bar(svg, chart, i, 0, static_cast<double>(r.stoppedHere), kSolved, 0.5,
            fmt::format("{} ({}): the furthest level of {} players", r.level.title, i + 1,
                        r.stoppedHere));
    }
    FlagMarks(svg, chart, report);
    svg += "</svg>\n";
    return svg;
}

// Takes a share between 0 and 1 and rounds it to a whole percentage, so 0.256 reads "26%".
std::string Percent(double share) {
    return fmt::format("{:.0f}%", 100.0 * share);
}

// The separator goes in front of each flag but the first. The result is raw text, which the caller
// escapes or quotes for its own format.
std::string Flags(const LevelReport& r, const char* separator) {
    std::string text;
    for (const std::string& flag : r.flags)
        text += (text.empty() ? "" : separator) + flag;
    return text;
}

// Quotes a field only if it holds a comma, a quote or a line break, and doubles the quotes inside
// it: a "b", c becomes "a ""b"", c".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// Writes a neighbouring file and renames it over the target. Being in the same folder keeps both
// on one file system, so a reader finds either the former report or the complete new one.
void WriteAtomically(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    // Looks at the path itself without following a link, so a symbolic link is refused as well as
    // a folder or device. A path that does not exist yet passes.
    const auto status = std::filesystem::symlink_status(file, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw std::runtime_error(file.string() + " is not a regular file; it is left as it is");
    std::filesystem::path temporary = file;
    temporary += ".writing";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing before the test flushes the buffer, so a write that fails only then, as on a
        // full disk, still stops the rename.
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // Reusing `error` discards the outcome of the clean-up; the exception names the target
        // either way.
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace

std::string ReportHtml(const DifficultyReport& report) {
    // The flagged levels are gathered before the page begins because the summary near its top
    // needs their count. Each link points at the id that the table row for the same index gets
    // further down.
    std::string flagged;
    std::size_t flaggedCount = 0;
    for (std::size_t i = 0; i < report.levels.size(); ++i) {
        const LevelReport& r = report.levels[i];
        if (r.flags.empty())
            continue;
        ++flaggedCount;
        flagged += fmt::format("<li><a href=\"#level-{}\">{}. {}</a>: {}</li>\n", i + 1, i + 1,
                               Escape(r.level.title), Escape(Flags(r, ", ")));
    }
    // This is a format string, so each literal brace of the CSS is written twice; a single pair
    // marks a named argument.
    std::string html = fmt::format(
        R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Glissade: difficulty report</title>
<style>
body {{ font-family: "DejaVu Sans", Verdana, sans-serif; color: #223; margin: 24px; max-width: 1080px; }}
h1 {{ font-size: 24px; margin: 0 0 4px; }}
h2 {{ font-size: 18px; margin: 28px 0 8px; }}
p.summary {{ color: #445; margin: 0 0 16px; }}
svg {{ display: block; max-width: 100%; height: auto; margin: 8px 0 16px; }}
table {{ border-collapse: collapse; font-size: 14px; }}
th, td {{ padding: 4px 8px; border-bottom: 1px solid #d5dbe3; text-align: right; }}
td {{ white-space: nowrap; }}
th {{ background: #eef3fa; position: sticky; top: 0; }}
td.name, th.name {{ text-align: left; }}
tr.flagged td {{ background: #fdecea; }}
td.flags {{ text-align: left; color: {flag}; font-weight: bold; white-space: normal; }}
ul.flagged {{ columns: 2; color: {flag}; }}
ul.flagged a {{ color: {flag}; }}
</style>
</head>
<body>
<h1>Difficulty report</h1>
<p class="summary">{players} {playerWord}, {levels} levels in play order; {flaggedCount} {flaggedWord} out.{outside}</p>
)",
        fmt::arg("flag", kFlagged), fmt::arg("players", report.players),
        fmt::arg("levels", report.levels.size()), fmt::arg("flaggedCount", flaggedCount),
        fmt::arg("playerWord", report.players == 1 ? "player" : "players"),
        fmt::arg("flaggedWord", flaggedCount == 1 ? "level stands" : "levels stand"),
        fmt::arg("outside", report.figuresOutsideCatalogue > 0
                                ? fmt::format(" {} figures name levels the "
                                              "catalogue no longer has; they "
                                              "are left out.",
                                              report.figuresOutsideCatalogue)
                                : std::string()));
    if (!flagged.empty())
        html += "<h2>Levels that stand out</h2>\n<ul class=\"flagged\">\n" + flagged + "</ul>\n";
    html += "<h2>Players</h2>\n" + PlayersChart(report);
    html += "<h2>Moves</h2>\n" + MovesChart(report);
    html += "<h2>Where players stop</h2>\n" + StopsChart(report);
    // The thresholds are put in from their constants, so the explanation follows when one changes.
    // The arguments are positional and must stay in the order in which the sentence mentions them.
    html += fmt::format(
        "<h2>Every level</h2>\n<p class=\"summary\">Medians and the 90th percentile are of the "
        "players who solved the level, from each player's latest figures. Starts to solve count "
        "the start of the first solution. Stands out: a median {} times par or more and {} "
        "moves over it (far over par), {} or fewer of the level before's players (players drop), a "
        "median of {} starts "
        "or more to solve (many restarts), fewer than {} solving it (few solve); only with {} "
        "players or more.</p>\n",
        kFarOverParRatio, kFarOverParMoves, Percent(kPlayerDropShare), kManyRestarts,
        Percent(kFewSolveShare), kFewestPlayers);
    html +=
        "<table>\n<thead><tr><th>#</th><th class=\"name\">Level</th><th>Par</th>"
        "<th>Players</th><th>Solved</th><th>Median moves</th><th>90th pct moves</th>"
        "<th>Median seconds</th><th>Median starts to solve</th><th>Stopped here</th>"
        "<th class=\"name\">Stands out</th></tr></thead>\n<tbody>\n";
    for (std::size_t i = 0; i < report.levels.size(); ++i) {
        const LevelReport& r = report.levels[i];
        // The row id must match the links in the list of flagged levels. A level without players
        // shows a plain 0 under solved, with no percentage.
        html += fmt::format(
            "<tr id=\"level-{}\"{}><td>{}</td><td class=\"name\">{}</td><td>{}</td><td>{}</td>"
            "<td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td>"
            "<td class=\"flags\">{}</td></tr>\n",
            i + 1, r.flags.empty() ? "" : " class=\"flagged\"", i + 1, Escape(r.level.title),
            r.level.par > 0 ? std::to_string(r.level.par) : "", r.players,
            r.players > 0 ? fmt::format("{} ({})", r.solved, Percent(r.SolvedShare())) : "0",
            Figure(r.medianMoves), Figure(r.p90Moves), Figure(r.medianSeconds),
            Figure(r.medianStartsToSolve), r.stoppedHere, Escape(Flags(r, ", ")));
    }
    html += "</tbody>\n</table>\n</body>\n</html>\n";
    return html;
}

// Unlike the page, this writes par as it stands, even 0, and the solved share as a fraction with
// four decimals. The format's thirteen fields must stay in step with the header line. Flags are
// joined with semicolons, so that several of them do not force the field into quotes.
std::string ReportCsv(const DifficultyReport& report) {
    std::string csv =
        "order,level,title,par,players,solved,solved_share,median_moves,p90_moves,"
        "median_seconds,median_starts_to_solve,stopped_here,flags\n";
    for (std::size_t i = 0; i < report.levels.size(); ++i) {
        const LevelReport& r = report.levels[i];
        csv += fmt::format("{},{},{},{},{},{},{:.4f},{},{},{},{},{},{}\n", i + 1,
                           CsvField(r.level.name), CsvField(r.level.title), r.level.par, r.players,
                           r.solved, r.SolvedShare(), Figure(r.medianMoves), Figure(r.p90Moves),
                           Figure(r.medianSeconds), Figure(r.medianStartsToSolve), r.stoppedHere,
                           CsvField(Flags(r, ";")));
    }
    return csv;
}

void WriteReport(const DifficultyReport& report, const std::filesystem::path& folder) {
    std::error_code error;
    // The error of this call is not examined: what counts is whether the folder is there
    // afterwards, which the next check decides.
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        throw std::runtime_error("cannot make the folder " + folder.string());
    // The files are replaced one after the other, not as a pair: if the second write throws, the
    // new page stands beside the earlier CSV.
    WriteAtomically(folder / "report.html", ReportHtml(report));
    WriteAtomically(folder / "report.csv", ReportCsv(report));
}

}  // namespace glissade::stats
