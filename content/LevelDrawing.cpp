#include "content/LevelDrawing.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "content/LevelLimits.h"
#include "content/ShownText.h"

namespace glissade {

using namespace toml_reading;

namespace {

// The line of the text on which a drawing's first row stands: a multi-line string drops
// the line break right after its opening quotes.
int FirstRowLine(std::string_view text, const toml::node& drawing) {
    const int line = static_cast<int>(drawing.source().begin.line);
    std::istringstream in{std::string(text)};
    std::string current;
    for (int i = 1; i <= line && std::getline(in, current); ++i) {
    }
    while (!current.empty() && std::isspace(static_cast<unsigned char>(current.back()))) {
        current.pop_back();
    }
    const bool opensAlone =
        current.size() >= 3 && (current.ends_with("\"\"\"") || current.ends_with("'''"));
    return opensAlone ? line + 1 : line;
}

// A row of a drawing as written, without its line end.
std::string_view RowAt(std::string_view drawing, std::size_t& at) {
    const std::size_t end = std::min(drawing.find('\n', at), drawing.size());
    std::string_view row = drawing.substr(at, end - at);
    at = end + 1;
    if (!row.empty() && row.back() == '\r')
        row.remove_suffix(1);
    return row;
}

// How many rows the drawing has, without the blank rows a closing `"""` on its own line
// leaves at the end. Counted on the text, before anything is made per row or square.
int CountRows(std::string_view drawing) {
    int rows = 0;
    int lastDrawn = 0;
    for (std::size_t at = 0; at < drawing.size();) {
        const std::string_view row = RowAt(drawing, at);
        ++rows;
        if (row.find_first_not_of(kOutside) != std::string_view::npos)
            lastDrawn = rows;
    }
    return lastDrawn;
}

// The first `count` rows of the drawing.
std::vector<std::string> SplitRows(std::string_view drawing, int count) {
    std::vector<std::string> rows;
    std::size_t at = 0;
    for (int r = 0; r < count; ++r)
        rows.emplace_back(RowAt(drawing, at));
    return rows;
}

// Each row holds only characters a message can show and a legend key can be; rows of the
// map are no wider than a level may be, rows drawn over it no wider than the map.
void CheckRows(const std::filesystem::path& file, std::string_view drawing, int count,
               const Drawing& layer, const Drawing* board) {
    std::size_t at = 0;
    for (int r = 0; r < count; ++r) {
        const std::string_view row = RowAt(drawing, at);
        const int line = layer.firstLine + r;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Everything before it is ASCII, so its byte is its column.
            if (!IsPrintableAscii(row[i])) {
                throw ContentError(
                    file, line, static_cast<int>(i) + 1,
                    fmt::format("{} in the {}: maps, circuits and legend keys are drawn with "
                                "printable ASCII characters only",
                                ShownCharacterAt(row, i), layer.layer));
            }
        }
        const int width = static_cast<int>(row.size());
        if (board && width > board->width) {
            throw ContentError(
                file, line, board->width + 1,
                fmt::format("this {} row is longer than the {}", layer.layer, board->layer));
        }
        if (!board && width > kMaxLevelColumns) {
            throw ContentError(file, line, kMaxLevelColumns + 1,
                               fmt::format("this {} row is {} squares wide; a level is at most "
                                           "{} squares wide",
                                           layer.layer, width, kMaxLevelColumns));
        }
    }
}

}  // namespace

char Drawing::At(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= Height())
        return kOutside;
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

Drawing ReadDrawing(std::string_view text, const std::filesystem::path& file,
                    const toml::table& root, std::string_view layer, const Drawing* board) {
    const toml::node* node = root.get(layer);
    if (!node)
        Fail(file, root, fmt::format("missing key '{}'", layer));
    if (!node->is_string()) {
        Fail(file, *node,
             board ? fmt::format("'{}' must be a string like '{}'", layer, board->layer)
                   : fmt::format("'{}' must be a string", layer));
    }
    const std::string_view drawn = node->as_string()->get();
    Drawing drawing;
    drawing.layer = std::string(layer);
    drawing.firstLine = FirstRowLine(text, *node);
    const int rows = CountRows(drawn);
    if (board && rows != board->Height()) {
        Fail(file, *node,
             fmt::format("the {} has {} rows; it must have as many as the {} ({})", layer, rows,
                         board->layer, board->Height()));
    }
    if (!board && rows == 0)
        Fail(file, *node, fmt::format("the {} is empty", layer));
    if (!board && rows > kMaxLevelRows) {
        throw ContentError(file, drawing.firstLine + kMaxLevelRows, 1,
                           fmt::format("the {} has {} rows; a level is at most {} rows high", layer,
                                       rows, kMaxLevelRows));
    }
    CheckRows(file, drawn, rows, drawing, board);
    drawing.rows = SplitRows(drawn, rows);
    if (board) {
        drawing.width = board->width;
    } else {
        for (const auto& row : drawing.rows)
            drawing.width = std::max(drawing.width, static_cast<int>(row.size()));
    }
    for (auto& row : drawing.rows)
        row.resize(static_cast<std::size_t>(drawing.width), kOutside);
    return drawing;
}

std::vector<Square> WiredSquares(const std::filesystem::path& file, const Drawing& circuit,
                                 const Drawing& map) {
    std::vector<Square> wired;
    for (int r = 0; r < circuit.Height(); ++r) {
        for (int c = 0; c < circuit.width; ++c) {
            const char ch = circuit.At(c, r);
            if (ch == kFloor || ch == kOutside || ch == kWall)
                continue;
            if (ch != kWire) {
                throw ContentError(file, circuit.firstLine + r, c + 1,
                                   fmt::format("'{}' in the {}: draw wires with '+' and leave "
                                               "other squares '.'",
                                               ch, circuit.layer));
            }
            if (map.At(c, r) == kOutside) {
                throw ContentError(file, circuit.firstLine + r, c + 1,
                                   "this wire lies outside the board");
            }
            wired.push_back({c, r});
        }
    }
    return wired;
}

}  // namespace glissade
