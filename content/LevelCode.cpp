/*
 * Packs a level into a line of text that players can pass on, and unpacks it again.
 * EncodeLevelCode writes the level into a body of bytes and bits through Writer; WrapLevelCodeBody
 * adds the version, length and checksum and turns the whole into base64 text. DecodeLevelCode goes
 * the other way: it checks the wrapping first, reads the body through Reader, then writes the
 * result out as level text and parses that like a level file. Encoder and decoder must agree on
 * the order and size of every field, so a change to one needs the same change in the other.
 */
#include "content/LevelCode.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <vector>

#include "content/ContentError.h"
#include "content/LevelLimits.h"
#include "content/LevelText.h"
#include "content/ShownText.h"

namespace glissade {

namespace {

// Stands in for a file path in errors about a code; FaultOnly strips it again from the messages of
// the level parser.
const std::filesystem::path kCodeName = "level code";

// Marked noreturn so that a function may end in a call to it without returning a value.
[[noreturn]] void Refuse(const std::string& what) {
    throw ContentError(kCodeName, what);
}

// A character's position is its six-bit value, so the order is part of the format. The last two,
// '-' and '_', are those of the URL form of base64, which lets a code stand in a link.
constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Gives -1 for a character outside the alphabet.
int Base64Value(char c) {
    const std::size_t at = kBase64.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Takes bits from the highest down, six to a character, and fills the last character with zero
// bits; no '=' is added. The single byte 0xff gives 63 and then 48, which is "_w". Old bits
// shifted out of the top of the 32 are already written.
std::string Base64(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    std::uint32_t bits = 0;
    int held = 0;
    for (const std::uint8_t byte : bytes) {
        bits = (bits << 8) | byte;
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += kBase64[(bits >> held) & 63u];
        }
    }
    if (held > 0)
        text += kBase64[(bits << (6 - held)) & 63u];
    return text;
}

// The characters are known to be of the alphabet.
std::vector<std::uint8_t> FromBase64(std::string_view text) {
    // Bits left over at the end that do not make a whole byte are dropped. "_w" gives 0xff, but so
    // does "_x", which is why DecodeLevelCode encodes the bytes again and compares.
    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        bits = (bits << 6) | static_cast<std::uint32_t>(Base64Value(c));
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<std::uint8_t>((bits >> held) & 0xffu));
        }
    }
    return bytes;
}

// CRC-32 as zlib and PNG compute it (reflected, polynomial 0xEDB88320).
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        // The bracket is all ones when the lowest bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The pad kinds by their number in a code. New kinds go at the end: a number, once given,
// never changes.
constexpr std::array<std::string_view, 8> kPadCodeWords = {"target", "stop",   "zapper", "rotate",
                                                           "switch", "vortex", "cloner", "quintor"};

// Goes by the words and not by the enum's own values, so reordering PadKind leaves existing codes
// readable. A kind that has no word in the list gives nullopt.
std::optional<int> PadCodeNumber(PadKind kind) {
    for (std::size_t i = 0; i < kPadCodeWords.size(); ++i) {
        if (PadKindWorded(kPadCodeWords[i]) == kind)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// Directions of a block in a code's allow byte, bit 0 first: the loader's order.
constexpr std::array<bool AllowedDirections::*, 8> kAllowBits = {
    &AllowedDirections::up,       &AllowedDirections::right,   &AllowedDirections::down,
    &AllowedDirections::left,     &AllowedDirections::upRight, &AllowedDirections::downRight,
    &AllowedDirections::downLeft, &AllowedDirections::upLeft};

// The first byte of a block's settings. Positive and negative exclude each other, kCounted belongs
// to draggable blocks and kOrdered to bots; the decoder refuses other mixes. The six flags add up
// to 63, the mask it tests against.
enum BlockFlag : std::uint8_t {
    kBot = 1,
    kPainter = 2,
    kPositive = 4,
    kNegative = 8,
    kCounted = 16,
    kOrdered = 32,
};
// A pad's byte holds its kind number in the low four bits and two flags above them: number 3 with
// the stopping flag is 3 + 16 = 19.
constexpr std::uint8_t kPadKindMask = 15;
constexpr std::uint8_t kPadStopping = 16;
constexpr std::uint8_t kPadCurtain = 32;
constexpr std::uint8_t kHasCircuit = 1;

// An eighth-turn count from -8 to 8, stored from 0.
std::uint8_t Eighths(int degrees) {
    // Works for whole multiples of 45 from -360 to 360: 90 gives 10 and -90 gives 6. The decoder
    // takes 8 off again.
    return static_cast<std::uint8_t>(degrees / 45 + 8);
}

// Gathers the bytes of a code. Bits go into the last byte of the vector, so after a run of bits
// Flush must be called before whole bytes and further bits are mixed.
class Writer {
  public:
    std::vector<std::uint8_t> bytes;
    // Keeps the low eight bits of the value, so callers must pass what fits in a byte.
    void Byte(int value) { bytes.push_back(static_cast<std::uint8_t>(value)); }
    void Varint(std::uint64_t value) {
        // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes
        // 0xAC 0x02. The test stands at the end so that 0 still writes one byte.
        do {
            const auto low = static_cast<std::uint8_t>(value & 0x7fu);
            value >>= 7;
            Byte(value ? low | 0x80u : low);
        } while (value);
    }
    void Text(std::string_view text) {
        Varint(text.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    // Bits, first bit in the lowest place of each byte; closed by Flush.
    void Bit(bool on) {
        if (bitCount_ % 8 == 0)
            bytes.push_back(0);
        if (on)
            bytes.back() = static_cast<std::uint8_t>(bytes.back() | (1u << (bitCount_ % 8)));
        ++bitCount_;
    }
    // Writes nothing, as the unused bits of the last byte are zero already; it makes the next Bit
    // open a new byte.
    void Flush() { bitCount_ = 0; }

  private:
    std::size_t bitCount_ = 0;
};

// Reads a code's body; everything past the end is a cut-short code, which the length and
// checksum have already ruled out, so it reads as a damaged one.
class Reader {
  public:
    // Keeps a reference, so the bytes must outlive the reader.
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool AtEnd() const { return at_ == bytes_.size(); }
    int Byte() {
        if (at_ >= bytes_.size())
            Refuse("the code is damaged: it ends in the middle of the level");
        return bytes_[at_++];
    }
    std::uint64_t Varint() {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const int byte = Byte();
            // Five bytes at most, at shifts 0 to 28. This keeps the shift within the 64-bit value,
            // whatever the bytes hold.
            if (shift > 28)
                Refuse("the code is damaged: a number in it is far too large");
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0)
                return value;
        }
    }
    std::string Text(std::string_view what) {
        const std::uint64_t size = Varint();
        // Tested before anything is read, so a damaged length cannot make the string grow past the
        // limit.
        if (size > kMaxLevelCodeTextBytes)
            Refuse(fmt::format("the code is damaged: its {} is {} bytes long (at most {})", what,
                               size, kMaxLevelCodeTextBytes));
        std::string text;
        for (std::uint64_t i = 0; i < size; ++i)
            text += static_cast<char>(Byte());
        return text;
    }
    bool Bit() {
        // The byte is fetched when its first bit is asked for, in step with Writer::Bit, which
        // opens a byte at the same point.
        if (bit_ % 8 == 0)
            current_ = Byte();
        return (current_ >> (bit_++ % 8)) & 1;
    }
    void Flush() { bit_ = 0; }

  private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
    std::size_t bit_ = 0;
    int current_ = 0;
};

// Outside comes first, so a new vector of cells starts out as all Outside.
enum class Cell : std::uint8_t { Outside, Wall, Floor };

// Cells are stored row by row. At answers Outside for a square off the board, which lets
// BesideFloor look past the edges without tests of its own.
struct Grid {
    int width = 0;
    int height = 0;
    std::vector<Cell> cells;
    Cell At(int column, int row) const {
        if (column < 0 || row < 0 || column >= width || row >= height)
            return Cell::Outside;
        return cells[static_cast<std::size_t>(row * width + column)];
    }
    // Whether a square that is no floor touches floor, even at a corner: it is then a wall,
    // since floor is always closed in.
    bool BesideFloor(int column, int row) const {
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                if ((dr || dc) && At(column + dc, row + dr) == Cell::Floor)
                    return true;
            }
        }
        return false;
    }
};

// A title or name in a code: UTF-8 without control characters.
bool ValidText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int extra = 0;
        if (byte < 0x20 || byte == 0x7f)
            return false;
        if (byte >= 0x80) {
            // The lead byte tells how many bytes follow. 0xc0, 0xc1 and everything from 0xf5 up
            // begin no UTF-8 character, and a continuation byte cannot stand first.
            if (byte >= 0xc2 && byte <= 0xdf)
                extra = 1;
            else if (byte >= 0xe0 && byte <= 0xef)
                extra = 2;
            else if (byte >= 0xf0 && byte <= 0xf4)
                extra = 3;
            else
                return false;
        }
        // The character's last byte would lie past the end of the text.
        if (i + static_cast<std::size_t>(extra) >= text.size() && extra > 0)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xc0) != 0x80)
                return false;
        }
        i += 1 + static_cast<std::size_t>(extra);
    }
    return true;
}

// A guid made from the code's bytes: the same code gives the same guid everywhere, so that
// a level kept from a code is known again when the code comes back.
std::string GuidFrom(const std::vector<std::uint8_t>& bytes) {
    // FNV-1a over 64 bits. Running it from two different starting values gives the two halves of
    // the guid.
    const auto fnv = [&bytes](std::uint64_t hash) {
        for (const std::uint8_t byte : bytes) {
            hash ^= byte;
            hash *= 0x100000001b3ull;
        }
        return hash;
    };
    std::uint64_t high = fnv(0xcbf29ce484222325ull);
    std::uint64_t low = fnv(0x84222325cbf29ce4ull);
    // A version 8 (made by the program's own rule) UUID of the RFC 4122 variant.
    high = (high & ~0xf000ull) | 0x8000ull;
    low = (low & ~(0xc0ull << 56)) | (0x80ull << 56);
    // The high half fills the first three groups, the low half the last two.
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xffff,
                       high & 0xffff, low >> 48, low & 0xffffffffffffull);
}

// What a check of the level read from a code says, without the place in the text the code
// was written out to, which means nothing to the player.
std::string FaultOnly(const std::string& message) {
    // Drops the name, then any colons and digits, then one space: "level code:12:5: no target"
    // becomes "no target". A message that does not start with the name comes back as it is.
    std::string_view what = message;
    const std::string prefix = kCodeName.string();
    if (what.starts_with(prefix)) {
        what.remove_prefix(prefix.size());
        while (!what.empty() &&
               (what.front() == ':' || std::isdigit(static_cast<unsigned char>(what.front()))))
            what.remove_prefix(1);
        if (what.starts_with(' '))
            what.remove_prefix(1);
    }
    return std::string(what);
}

std::string_view Trimmed(std::string_view text) {
    // The cast matters: isspace is undefined for the negative values a plain char can have.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

// Lowercases ASCII letters and digits and turns each run of other bytes into one dash, with none
// at either end: "Ice  & Snow!" gives "ice-snow". A title with no such letter or digit gives
// "my-level". Codes leave out a name that equals this result and the decoder works it out again,
// so a change here renames levels from codes already passed on.
std::string LevelNameFromTitle(std::string_view title) {
    std::string name;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) && byte < 0x80) {
            name += static_cast<char>(std::tolower(byte));
        } else if (!name.empty() && name.back() != '-') {
            name += '-';
        }
    }
    while (!name.empty() && name.back() == '-')
        name.pop_back();
    return name.empty() ? "my-level" : name;
}

std::string WrapLevelCodeBody(const std::vector<std::uint8_t>& body) {
    Writer whole;
    // Put in front just so that the checksum covers the version as well; it is taken off again
    // before the base64 step.
    whole.Byte(kLevelCodeVersion);
    whole.Varint(body.size());
    whole.bytes.insert(whole.bytes.end(), body.begin(), body.end());
    const std::uint32_t crc = Crc32(whole.bytes);
    // Highest byte first, as DecodeLevelCode puts the checksum together.
    for (int shift = 24; shift >= 0; shift -= 8)
        whole.Byte(static_cast<int>((crc >> shift) & 0xffu));
    whole.bytes.erase(whole.bytes.begin());  // the version is the code's first character
    return kLevelCodeVersion + Base64(whole.bytes);
}

// Throws a ContentError naming the level's file if a code cannot hold the level: a text that is
// too long, something off the floor, or a pad kind without a number.
std::string EncodeLevelCode(const LevelData& level) {
    const SceneReference& ref = level.reference;
    // An empty name means that the title yields it, which keeps the code shorter.
    const std::string name =
        ref.levelName == LevelNameFromTitle(ref.levelTitle) ? std::string() : ref.levelName;
    for (const auto& [what, text] : {std::pair{"title", ref.levelTitle}, std::pair{"name", name}}) {
        if (text.size() > kMaxLevelCodeTextBytes)
            throw ContentError(level.file,
                               fmt::format("the {} is too long for a level code ({} bytes; at "
                                           "most {})",
                                           what, text.size(), kMaxLevelCodeTextBytes));
    }
    Grid grid{level.width, level.height,
              std::vector<Cell>(static_cast<std::size_t>(level.width * level.height))};
    for (const Square& s : level.walls)
        grid.cells[static_cast<std::size_t>(s.row * level.width + s.column)] = Cell::Wall;
    // Floor goes in after walls, so a square listed as both counts as floor.
    for (const Square& s : level.floor)
        grid.cells[static_cast<std::size_t>(s.row * level.width + s.column)] = Cell::Floor;
    // Floor squares numbered in map order: where blocks and pads stand.
    std::vector<int> floorNumber(grid.cells.size(), -1);
    int floorCount = 0;
    for (std::size_t i = 0; i < grid.cells.size(); ++i) {
        if (grid.cells[i] == Cell::Floor)
            floorNumber[i] = floorCount++;
    }
    // Gives a square's floor number, from 0 in map order. The decoder builds its floor list in the
    // same order, so there the number is simply an index into it.
    const auto floorOf = [&](Square s) {
        const int n = s.column >= 0 && s.column < level.width && s.row >= 0 && s.row < level.height
                          ? floorNumber[static_cast<std::size_t>(s.row * level.width + s.column)]
                          : -1;
        if (n < 0)
            throw ContentError(level.file,
                               fmt::format("({}, {}) is no floor square: a level code places "
                                           "blocks and pads on floor only",
                                           s.column, s.row));
        return static_cast<std::uint64_t>(n);
    };

    Writer body;
    body.Byte(level.width);
    body.Byte(level.height);
    body.Byte(ref.colorSchemeIndex);
    // A varint has no sign, so a par below 0 is written as 0.
    body.Varint(static_cast<std::uint64_t>(std::max(level.par, 0)));
    std::uint64_t gadgets = 0;
    // One bit for each gadget, placed by its enum value, so those values are part of the format.
    // The list's order and any repeats are lost: the decoder lists gadgets from the lowest value
    // up.
    for (const PuzzleGadget gadget : ref.puzzleGadgets)
        gadgets |= std::uint64_t{1} << static_cast<int>(gadget);
    body.Varint(gadgets);
    body.Text(ref.levelTitle);
    body.Text(name);
    body.Byte(level.hasCircuit ? kHasCircuit : 0);
    // Floor is written for the whole board before any wall, because the decoder needs all of it to
    // tell which walls go without a bit.
    for (int r = 0; r < grid.height; ++r) {
        for (int c = 0; c < grid.width; ++c)
            body.Bit(grid.At(c, r) == Cell::Floor);
    }
    for (int r = 0; r < grid.height; ++r) {
        for (int c = 0; c < grid.width; ++c) {
            // A square beside floor must be a wall, so it costs no bit. In a 5 x 5 level with a 3
            // x 3 floor, all 16 border squares touch floor and none is written.
            if (grid.At(c, r) != Cell::Floor && !grid.BesideFloor(c, r))
                body.Bit(grid.At(c, r) == Cell::Wall);
        }
    }
    if (level.hasCircuit) {
        for (int r = 0; r < grid.height; ++r) {
            for (int c = 0; c < grid.width; ++c) {
                if (grid.At(c, r) == Cell::Outside)
                    continue;
                const Square s{c, r};
                body.Bit(std::find(level.circuit.begin(), level.circuit.end(), s) !=
                         level.circuit.end());
            }
        }
    }
    // The floor, wall and circuit bits form one run with no gaps between them; it ends here,
    // before whole bytes follow.
    body.Flush();

    const auto mapOrder = [](const auto& a, const auto& b) {
        return std::pair(a.square.row, a.square.column) < std::pair(b.square.row, b.square.column);
    };
    // Sorted copies make the code independent of the order in which the level lists its blocks and
    // pads.
    std::vector<LevelBlockEntry> blocks = level.blocks;
    std::stable_sort(blocks.begin(), blocks.end(), mapOrder);
    body.Varint(blocks.size());
    for (const LevelBlockEntry& block : blocks) {
        body.Varint(floorOf(block.square));
        const bool bot = block.kind == BlockKind::Bot;
        std::uint8_t flags = bot ? kBot : 0;
        if (block.painter)
            flags |= kPainter;
        if (block.polarity > 0)
            flags |= kPositive;
        if (block.polarity < 0)
            flags |= kNegative;
        if (!bot && block.count > 0)
            flags |= kCounted;
        if (bot && block.order > 0)
            flags |= kOrdered;
        body.Byte(flags);
        if (bot) {
            // The heading takes the low three bits and the turn the bits above: heading 90 and
            // turn -90 give 2 + 6 * 8 = 50. The heading must lie from 0 to 315.
            body.Byte((block.heading / 45) | (Eighths(block.turn) << 3));
            if (flags & kOrdered)
                body.Byte(block.order);
            continue;
        }
        int allow = 0;
        for (std::size_t d = 0; d < kAllowBits.size(); ++d) {
            // One bit for each direction: up and left give 1 + 8 = 9.
            if (block.allow.*kAllowBits[d])
                allow |= 1 << d;
        }
        body.Byte(allow);
        if (flags & kCounted)
            body.Byte(block.count);
    }
    std::vector<LevelPadEntry> pads = level.pads;
    std::stable_sort(pads.begin(), pads.end(), mapOrder);
    body.Varint(pads.size());
    for (const LevelPadEntry& pad : pads) {
        body.Varint(floorOf(pad.square));
        const std::optional<int> number = PadCodeNumber(pad.kind);
        if (!number)
            throw ContentError(level.file, fmt::format("a level code has no number for {} pads",
                                                       NameOf(pad.kind)));
        int kind = *number;
        if (pad.stopping)
            kind |= kPadStopping;
        if (pad.curtain)
            kind |= kPadCurtain;
        body.Byte(kind);
        // The kind alone decides whether the next fields are present. The decoder asks PadTakes
        // the same questions, so nothing in the code needs to mark them.
        if (PadTakes(pad.kind, "rotate"))
            body.Byte(Eighths(pad.rotateAmount));
        if (PadTakes(pad.kind, "pair")) {
            // The partner is stored as its place in the sorted list, so the sort must come first.
            // If no pad stands on the pair's square the number equals pads.size(), which the
            // decoder refuses.
            const auto partner = std::find_if(pads.begin(), pads.end(), [&](const auto& other) {
                return other.square == pad.pair;
            });
            body.Varint(static_cast<std::uint64_t>(partner - pads.begin()));
        }
    }

    return WrapLevelCodeBody(body.bytes);
}

// Refuses with a ContentError at the first thing wrong. The checks of the text come first, then
// length and checksum, then each field as it is read, so that later steps can rely on earlier
// ones.
LevelData DecodeLevelCode(std::string_view text, int schemeCount) {
    std::string_view code = Trimmed(text);
    // Takes a whole link as well as a bare code: what follows the last "level=" is the code, 6
    // being the length of that marker.
    if (const std::size_t link = code.rfind("level="); link != std::string_view::npos)
        code.remove_prefix(link + 6);
    if (code.empty())
        Refuse("there is no level code here: paste the whole code a friend sent you");
    if (code.size() > kMaxLevelCodeChars)
        Refuse(
            fmt::format("this is too long to be a level code ({} characters; a code is at "
                        "most {})",
                        code.size(), kMaxLevelCodeChars));
    // FromBase64 needs this: it does not test for characters outside the alphabet.
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (Base64Value(code[i]) < 0)
            Refuse(
                fmt::format("this is not a level code: it holds {}, and a code has only "
                            "letters, digits, '-' and '_'",
                            ShownCharacterAt(code, i)));
    }
    const char version = code.front();
    if (version != kLevelCodeVersion) {
        if (std::isdigit(static_cast<unsigned char>(version)) && version > kLevelCodeVersion)
            Refuse(
                fmt::format("this level code is of version {}, from a newer Glissade: update "
                            "the game to open it",
                            version));
        Refuse("this is not a level code: a code starts with its version, a digit");
    }
    code.remove_prefix(1);
    std::vector<std::uint8_t> bytes = FromBase64(code);

    // The body's length, then the body, then the checksum.
    std::uint64_t length = 0;
    std::size_t at = 0;
    // Read by hand, since Reader would call a missing byte damage where here it means a code cut
    // short. Three bytes at most, at shifts 0, 7 and 14.
    for (int shift = 0;; shift += 7) {
        if (at >= bytes.size())
            Refuse("the code is cut short: copy the whole code again");
        if (shift > 14)
            Refuse("the code is damaged: its length is no length a level has");
        const std::uint8_t byte = bytes[at++];
        length |= static_cast<std::uint64_t>(byte & 0x7fu) << shift;
        if ((byte & 0x80u) == 0)
            break;
    }
    // Bytes of the length field, the body and the four of the checksum. The characters are one for
    // the version plus the bits divided by six, rounded up: 10 bytes are 80 bits, so 14 + 1 = 15
    // characters.
    const std::size_t whole = at + static_cast<std::size_t>(length) + 4;
    const std::size_t wholeChars = 1 + (whole * 8 + 5) / 6;
    if (wholeChars > kMaxLevelCodeChars)
        Refuse("the code is damaged: it claims a length no level's code has");
    if (bytes.size() < whole)
        Refuse(
            fmt::format("the code is cut short ({} of its {} characters): copy the whole code "
                        "again",
                        1 + code.size(), wholeChars));
    // The second test catches a stray character that adds no whole byte. Twelve bytes fill 16
    // characters exactly; a 17th brings six bits, which FromBase64 drops.
    if (bytes.size() > whole || Base64(bytes).size() < code.size())
        Refuse("the code is damaged: it runs on past its end");
    // The lengths agree by now, so a difference can only be in the spare bits of the last
    // character, which the encoder leaves at zero.
    if (Base64(bytes) != code)
        Refuse("the code is damaged: it ends in a character no code ends in");
    // The same bytes that WrapLevelCodeBody summed: version, length and body. The last four are
    // the checksum itself.
    std::vector<std::uint8_t> summed(bytes.begin(), bytes.end() - 4);
    summed.insert(summed.begin(), static_cast<std::uint8_t>(version));
    std::uint32_t crc = 0;
    for (std::size_t i = whole - 4; i < whole; ++i)
        crc = (crc << 8) | bytes[i];
    if (Crc32(summed) != crc)
        Refuse(
            "the code is damaged: its checksum does not match (a character was changed or "
            "lost on the way; copy the whole code again)");
    const std::vector<std::uint8_t> body(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                         bytes.end() - 4);

    // The board, held to the limits of a level file before anything is made of it.
    Reader in(body);
    LevelData level;
    level.width = in.Byte();
    level.height = in.Byte();
    if (level.width > kMaxLevelColumns || level.height > kMaxLevelRows)
        Refuse(fmt::format("the code's board is {} x {} squares; a level is at most {} x {}",
                           level.width, level.height, kMaxLevelColumns, kMaxLevelRows));
    // One floor square with walls all round it already takes 3 x 3.
    if (level.width < 3 || level.height < 3)
        Refuse(
            fmt::format("the code is damaged: its board is {} x {} squares, too small for "
                        "a level",
                        level.width, level.height));
    SceneReference& ref = level.reference;
    ref.colorSchemeIndex = in.Byte();
    const std::uint64_t par = in.Varint();
    if (par > 10000)
        Refuse("the code is damaged: its par is no number of moves");
    level.par = static_cast<int>(par);
    const std::uint64_t gadgets = in.Varint();
    for (std::size_t g = 0; g < 64; ++g) {
        if ((gadgets >> g) & 1u) {
            // A bit past the known gadgets is told as a newer game's code and not as damage.
            if (g >= kGadgetCount)
                Refuse(
                    "this level code uses a gadget this build of the game does not know: "
                    "update the game to open it");
            ref.puzzleGadgets.push_back(static_cast<PuzzleGadget>(g));
        }
    }
    ref.levelTitle = in.Text("title");
    const std::string name = in.Text("name");
    if (!ValidText(ref.levelTitle) || !ValidText(name))
        Refuse("the code is damaged: its title holds characters that are no text");
    ref.levelName = name.empty() ? LevelNameFromTitle(ref.levelTitle) : name;
    ref.guid = GuidFrom(body);
    const int flags = in.Byte();
    if (flags & ~kHasCircuit)
        Refuse("the code is damaged: it sets things a level does not have");
    level.hasCircuit = (flags & kHasCircuit) != 0;

    Grid grid{level.width, level.height,
              std::vector<Cell>(static_cast<std::size_t>(level.width * level.height))};
    // Read in full before the walls, since BesideFloor looks at squares further on in the map.
    for (Cell& cell : grid.cells)
        cell = in.Bit() ? Cell::Floor : Cell::Outside;
    for (int r = 0; r < grid.height; ++r) {
        for (int c = 0; c < grid.width; ++c) {
            Cell& cell = grid.cells[static_cast<std::size_t>(r * grid.width + c)];
            if (cell == Cell::Floor)
                continue;
            // The order of the || matters: a bit is read only for a square not beside floor, just
            // as the encoder wrote it. Marking walls in place does not disturb BesideFloor, which
            // looks for floor alone.
            cell = grid.BesideFloor(c, r) || in.Bit() ? Cell::Wall : Cell::Outside;
        }
    }
    for (int r = 0; r < grid.height; ++r) {
        for (int c = 0; c < grid.width; ++c) {
            const Cell cell = grid.At(c, r);
            if (cell == Cell::Wall)
                level.walls.push_back({c, r});
            if (cell == Cell::Floor)
                level.floor.push_back({c, r});
            // Bit must stay last in the condition: reading one for an outside square would put
            // everything after it out of step.
            if (level.hasCircuit && cell != Cell::Outside && in.Bit())
                level.circuit.push_back({c, r});
        }
    }
    in.Flush();
    const auto square = [&]() {
        const std::uint64_t n = in.Varint();
        if (n >= level.floor.size())
            Refuse("the code is damaged: it places something off the floor");
        return level.floor[static_cast<std::size_t>(n)];
    };

    const std::uint64_t blockCount = in.Varint();
    if (blockCount > static_cast<std::uint64_t>(kMaxLevelBlocks))
        Refuse(fmt::format("the code's level has {} blocks; a level holds at most {}", blockCount,
                           kMaxLevelBlocks));
    for (std::uint64_t i = 0; i < blockCount; ++i) {
        LevelBlockEntry block;
        block.square = square();
        const int bits = in.Byte();
        const bool botBits = (bits & kBot) != 0;
        // A bot carries no polarity or count, and a draggable block no order.
        const bool wrongKind =
            botBits ? (bits & (kPositive | kNegative | kCounted)) != 0 : (bits & kOrdered) != 0;
        if (bits & ~63 || ((bits & kPositive) && (bits & kNegative)) || wrongKind)
            Refuse("the code is damaged: a block's settings make no sense");
        block.kind = bits & kBot ? BlockKind::Bot : BlockKind::Draggable;
        block.painter = (bits & kPainter) != 0;
        block.polarity = bits & kPositive ? 1 : bits & kNegative ? -1 : 0;
        if (block.kind == BlockKind::Bot) {
            const int way = in.Byte();
            if ((way >> 3) > 16)
                Refuse("the code is damaged: a bot's turn is no turn");
            // Undoes the encoder's packing: 50 gives heading 2 * 45 = 90 and turn (6 - 8) * 45 =
            // -90.
            block.heading = (way & 7) * 45;
            block.turn = ((way >> 3) - 8) * 45;
            if (bits & kOrdered) {
                block.order = in.Byte();
                // The encoder sets the flag for an order above 0 only, so a 0 here cannot come
                // from it.
                if (block.order < 1)
                    Refuse("the code is damaged: a bot's place in the order is no place");
            }
        } else {
            const int allow = in.Byte();
            for (std::size_t d = 0; d < kAllowBits.size(); ++d)
                block.allow.*kAllowBits[d] = (allow >> d) & 1;
            if (bits & kCounted) {
                block.count = in.Byte();
                if (block.count < 1)
                    Refuse("the code is damaged: a block's count of moves is no count");
            }
        }
        level.blocks.push_back(block);
    }
    const std::uint64_t padCount = in.Varint();
    if (padCount > static_cast<std::uint64_t>(kMaxLevelPads))
        Refuse(fmt::format("the code's level has {} pads; a level holds at most {}", padCount,
                           kMaxLevelPads));
    // Partners are kept as numbers until all pads are read, since a partner may come later in the
    // list. A pad of a kind without pairs gets its own number as a filler.
    std::vector<std::uint64_t> partners;
    for (std::uint64_t i = 0; i < padCount; ++i) {
        LevelPadEntry pad;
        pad.square = square();
        const int kind = in.Byte();
        const std::size_t number = static_cast<std::size_t>(kind & kPadKindMask);
        if (kind & ~(kPadKindMask | kPadStopping | kPadCurtain) || number >= kPadCodeWords.size())
            Refuse("the code is damaged: a pad is of no kind the game knows");
        pad.kind = *PadKindWorded(kPadCodeWords[number]);
        pad.stopping = (kind & kPadStopping) != 0;
        pad.curtain = (kind & kPadCurtain) != 0;
        if ((pad.stopping && !PadTakes(pad.kind, "stopping")) ||
            (pad.curtain && !PadTakes(pad.kind, "curtain")))
            Refuse("the code is damaged: a pad's settings make no sense");
        if (PadTakes(pad.kind, "rotate")) {
            const int eighths = in.Byte();
            if (eighths > 16)
                Refuse("the code is damaged: a rotation pad's turn is no turn");
            pad.rotateAmount = (eighths - 8) * 45;
        }
        partners.push_back(PadTakes(pad.kind, "pair") ? in.Varint() : i);
        level.pads.push_back(pad);
    }
    if (!in.AtEnd())
        Refuse("the code is damaged: it holds more than a level");
    for (std::size_t i = 0; i < level.pads.size(); ++i) {
        LevelPadEntry& pad = level.pads[i];
        if (!PadTakes(pad.kind, "pair"))
            continue;
        const std::uint64_t p = partners[i];
        // Each must name the other. A pad cannot name itself, and one without a pair holds its own
        // number, so it never points back at another pad.
        if (p >= level.pads.size() || p == i || partners[static_cast<std::size_t>(p)] != i ||
            level.pads[static_cast<std::size_t>(p)].kind != pad.kind)
            Refuse(fmt::format("the code's {} at ({}, {}) has no partner of its own kind",
                               NameOf(pad.kind), pad.square.column, pad.square.row));
        pad.pair = level.pads[static_cast<std::size_t>(p)].square;
    }
    // Pads are compared with pads and blocks with blocks, so a block may stand on a pad.
    for (std::size_t i = 0; i < level.pads.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (level.pads[i].square == level.pads[j].square)
                Refuse("the code is damaged: two pads stand on one square");
        }
    }
    for (std::size_t i = 0; i < level.blocks.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (level.blocks[i].square == level.blocks[j].square)
                Refuse("the code is damaged: two blocks stand on one square");
        }
    }

    // Read back as a level file is, with all of its checks.
    try {
        // The level returned is the one parsed from the text, not the one put together above, so
        // it has passed the parser's checks too. A fault found there is told again as a fault of
        // the code, without its place in that text.
        return ParseLevel(WriteLevelText(level), kCodeName, schemeCount, LevelUse::Play);
    } catch (const ContentError& e) {
        Refuse(fmt::format("the code's level cannot be played: {}", FaultOnly(e.what())));
    }
}

}  // namespace glissade
