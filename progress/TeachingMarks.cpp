/*
 * Keeps a set of short text marks in memory and mirrors it to a small file. The constructor fills
 * the set from the file, and from then on Seen answers from memory alone. Mark rewrites the whole
 * file from the set when a new mark joins it, so lines refused on reading disappear at that point.
 */
#include "progress/TeachingMarks.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace glissade {

namespace {

// The '#' and the spaces fail IsMark, so reading skips this line with no special case for it.
constexpr std::string_view kHeader =
    "# What the game has taught this player, one mark a line. Delete the file to see "
    "every tip again.\n";

// A mark is a short run of letters, digits and a few joiners: anything else in the file
// is not ours and is left out.
bool IsMark(std::string_view line) {
    if (line.empty() || line.size() > TeachingMarks::kMostMarkBytes)
        return false;
    return std::all_of(line.begin(), line.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == ':' || c == '.';
    });
}

}  // namespace

std::string TeachingMarks::CardMark(std::string_view gadgetName) {
    // The prefix takes 5 of the 64 bytes IsMark allows, which leaves 59 for the gadget's name.
    return "card:" + std::string(gadgetName);
}

TeachingMarks::TeachingMarks(std::filesystem::path file) : file_(std::move(file)) {
    const engine::FileRead read = engine::ReadFileLimited(file_, kMostBytes);
    if (!read.Ok()) {
        if (read.error != engine::FileReadError::Missing)
            engine::log::Warning("{} {}: every tip shows again", file_.string(), read.Describe());
        return;
    }
    std::string_view rest = read.bytes;
    while (!rest.empty()) {
        // A last line without a newline gives npos: substr then takes all that is left, and the
        // loop ends.
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // IsMark refuses '\r', so a file saved with Windows line ends would otherwise lose every
        // mark.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (IsMark(line))
            marks_.emplace(line);
    }
}

bool TeachingMarks::Seen(std::string_view mark) const {
    return marks_.contains(mark);
}

void TeachingMarks::Mark(std::string_view mark) {
    // emplace gives false for a mark already held, so repeating one costs no write.
    if (!IsMark(mark) || !marks_.emplace(mark).second)
        return;
    std::string text(kHeader);
    for (const std::string& m : marks_)
        text += m + "\n";
    try {
        engine::WriteFileAtomic(file_, text);
    } catch (const std::exception& e) {
        engine::log::Warning("could not keep what the game has taught in {}: {}", file_.string(),
                             e.what());
    }
}

}  // namespace glissade
