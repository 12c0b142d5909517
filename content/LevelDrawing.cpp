#include "content/LevelDrawing.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <sstream>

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

// The drawing's rows as written, without the blank rows a closing `"""` on its own line
// leaves at the end.
std::vector<std::string> SplitRows(std::string_view drawing) {
    std::vector<std::string> rows;
    std::istringstream lines{std::string(drawing)};
    for (std::string row; std::getline(lines, row);) {
        if (!row.empty() && row.back() == '\r')
            row.pop_back();
        rows.push_back(row);
    }
    while (!rows.empty() && rows.back().find_first_not_of(kOutside) == std::string::npos)
        rows.pop_back();
    return rows;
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
        throw ContentError(file, fmt::format("missing key '{}'", layer));
    if (!node->is_string()) {
        Fail(file, *node,
             board ? fmt::format("'{}' must be a string like '{}'", layer, board->layer)
                   : fmt::format("'{}' must be a string", layer));
    }
    Drawing drawing;
    drawing.layer = std::string(layer);
    drawing.rows = SplitRows(node->as_string()->get());
    drawing.firstLine = FirstRowLine(text, *node);
    if (board) {
        if (drawing.Height() != board->Height()) {
            Fail(file, *node,
                 fmt::format("the {} has {} rows; it must have as many as the {} ({})", layer,
                             drawing.Height(), board->layer, board->Height()));
        }
        for (int r = 0; r < drawing.Height(); ++r) {
            if (static_cast<int>(drawing.rows[static_cast<std::size_t>(r)].size()) > board->width) {
                throw ContentError(
                    file, drawing.firstLine + r, board->width + 1,
                    fmt::format("this {} row is longer than the {}", layer, board->layer));
            }
        }
        drawing.width = board->width;
    } else {
        if (drawing.rows.empty())
            Fail(file, *node, fmt::format("the {} is empty", layer));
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
