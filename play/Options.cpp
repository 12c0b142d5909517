/*
 * Checks what the user asked for on the command line and words what is wrong with it. The size
 * parsers build on one another, from digits to limits to a printed message. The search limits come
 * from the memory bounds the engine reports: TightestBound turns each into a number of positions,
 * and MaxStatesProblem and OutOfMemoryText speak of the smallest. OpenSession resolves the data
 * folder and explains a filesystem failure by the part of the path that stands in the way, if
 * there is one.
 */
#include "play/Options.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "engine/core/Printable.h"
#include "engine/io/Device.h"
#include "engine/io/Files.h"
#include "progress/GameSession.h"

namespace glissade {

namespace {

std::string Lowercase(std::string text) {
    // tolower is undefined for most negative values, which a plain char can hold, hence the
    // unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whole numbers only: a stream would also take "+800" or " 800".
bool ParseSide(const std::string& text, int& value) {
    // At most five digits also keep stoi from overflowing: the largest value is 99999.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    value = std::stoi(text);
    return true;
}

}  // namespace

bool ParseWidthByHeight(const std::string& text, int& width, int& height) {
    const std::string lower = Lowercase(text);
    // Splits at the first x, so in "10x20x30" the height is "20x30" and is turned down. The width
    // is already written by then: the outputs count only when the result is true.
    const std::size_t x = lower.find('x');
    return x != std::string::npos && ParseSide(lower.substr(0, x), width) &&
           ParseSide(lower.substr(x + 1), height);
}

bool ParseSize(const std::string& text, int& width, int& height) {
    if (!ParseWidthByHeight(text, width, height))
        return false;
    return width >= kMinimumSize && height >= kMinimumSize && width <= kMaximumSize &&
           height <= kMaximumSize;
}

std::string SizeProblem(const std::string& text) {
    int width = 0;
    int height = 0;
    if (ParseSize(text, width, height))
        return {};
    return fmt::format(
        "bad size '{}': write WIDTHxHEIGHT, each side {} to {}, for example 1080x1920", text,
        kMinimumSize, kMaximumSize);
}

bool ParseSizeOption(const std::string& text, int& width, int& height) {
    if (ParseSize(text, width, height))
        return true;
    fmt::print(stderr, "glissade: {}\n", SizeProblem(text));
    return false;
}

std::optional<bool> ParseOnOff(const std::string& text) {
    const std::string lower = Lowercase(text);
    if (lower == "on")
        return true;
    if (lower == "off")
        return false;
    return std::nullopt;
}

namespace {

// Why the data folder could not be made: the nearest part of its path that is there but is
// no folder, or the system's reason.
std::string DataFolderProblem(const std::filesystem::path& folder, const std::error_code& code) {
    // Walks up from the folder to the first part that exists. If /a/b is a file, /a/b/c is not
    // found, and then /a/b is named as what is in the way.
    for (std::filesystem::path part = folder; !part.empty(); part = part.parent_path()) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(part, error);
        if (std::filesystem::exists(status)) {
            if (std::filesystem::is_directory(status))
                break;
            return part == folder
                       ? fmt::format("{} is not a folder", engine::Printable(part.string()))
                       : fmt::format("{} is not a folder, so {} cannot be made",
                                     engine::Printable(part.string()),
                                     engine::Printable(folder.string()));
        }
        // A root is its own parent, so the walk would not end there by itself.
        if (part == part.parent_path())
            break;
    }
    return fmt::format("cannot make the folder {}: {}", engine::Printable(folder.string()),
                       code.message());
}

// Beside the positions: the program, the level and its model, the threads' stacks, and
// in addresses the threads' pools.
constexpr std::uint64_t kProgramBytes = std::uint64_t{96} << 20;
constexpr std::uint64_t kProgramAddressBytes = std::uint64_t{640} << 20;
}  // namespace

namespace {

// A limit in positions with the figures it was worked out from, replaced together so that a
// message cites the ones that belong to it. The defaults refuse no number of positions.
struct StatesBound {
    std::size_t states = std::numeric_limits<std::size_t>::max();
    std::size_t bytesPerPosition = kSearchBytesPerPosition;
    std::uint64_t programBytes = kProgramBytes;
    std::string what = "no limit";
};

// The tightest of the memory's bounds, in positions.
StatesBound TightestBound() {
    StatesBound tightest;
    for (const engine::MemoryBound& bound : engine::MemoryBounds()) {
        const std::size_t cost =
            bound.countsReserved ? kSearchAddressBytesPerPosition : kSearchBytesPerPosition;
        const std::uint64_t program = bound.countsReserved ? kProgramAddressBytes : kProgramBytes;
        // Unsigned, so a bound smaller than the program's share must give 0 here rather than wrap
        // round. With 596 MiB of memory, 500 MiB remain, which is 2,097,152 positions at 250 bytes
        // each.
        const std::uint64_t room = bound.bytes > program ? bound.bytes - program : 0;
        // Capped before the cast, for a size_t narrower than 64 bits.
        const std::size_t states = static_cast<std::size_t>(
            std::min<std::uint64_t>(room / cost, std::numeric_limits<std::size_t>::max()));
        if (states < tightest.states)
            tightest = {states, cost, program, bound.what};
    }
    return tightest;
}

}  // namespace

std::string MaxStatesProblem(std::size_t states) {
    const StatesBound bound = TightestBound();
    if (states <= bound.states)
        return {};
    if (bound.states == 0) {
        return fmt::format(
            "{} leaves no room for a search, which needs about {} beside its "
            "positions",
            bound.what, engine::ByteSizeText(bound.programBytes));
    }
    return fmt::format(
        "{} positions need about {} at {} bytes a position, more than {} allows: at most {} here",
        states, engine::ByteSizeText(static_cast<std::uint64_t>(states) * bound.bytesPerPosition),
        bound.bytesPerPosition, bound.what, bound.states);
}

std::string OutOfMemoryText() {
    return fmt::format(
        "the search ran out of memory within {}; a lower --max-states keeps it "
        "within what there is",
        TightestBound().what);
}

std::shared_ptr<GameSession> OpenSession(const CommonOptions& options) {
    std::filesystem::path folder;
    try {
        folder = engine::ResolveDataFolder(options.dataDir);
    } catch (const std::filesystem::filesystem_error& e) {
        // The prefix tells the user whether the folder came from --data-dir or was found without
        // it.
        const std::string problem = DataFolderProblem(e.path1(), e.code());
        throw std::runtime_error(options.dataDir ? "--data-dir: " + problem
                                                 : "the data folder: " + problem);
    }
    return std::make_shared<GameSession>(folder, options.seed);
}

}  // namespace glissade
