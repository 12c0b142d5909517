#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/Board.h"
#include "core/model/GadgetTable.h"

namespace glissade {

// What a square of the board being drawn is, under whatever stands on it.
enum class Ground : std::uint8_t { Outside, Floor, Wall };

// The ways a block may be flicked, one bit each, in the order a level file lists them.
namespace ways {
inline constexpr std::uint8_t kUp = 1, kRight = 2, kDown = 4, kLeft = 8, kUpRight = 16,
                              kDownRight = 32, kDownLeft = 64, kUpLeft = 128;
inline constexpr std::uint8_t kStraight = kUp | kRight | kDown | kLeft;
inline constexpr std::uint8_t kDiagonal = kUpRight | kDownRight | kDownLeft | kUpLeft;
}  // namespace ways

// A block as the editor holds it: a player's block or a bot, with its settings.
struct DraftBlock {
    bool bot = false;
    std::uint8_t directions = ways::kStraight;  // a player's block
    int count = 0;                              // moves it may make; 0 for no limit
    std::uint8_t marks = 0;  // the model's flags its marking settings give (gadget table)
    int heading = 0;         // bots: degrees, 0 right, 90 up
    int turn = 90;           // bots: degrees turned when the way ahead is taken
    friend bool operator==(const DraftBlock&, const DraftBlock&) = default;
};

// A pad as the editor holds it. A pair's pads name each other's square.
struct DraftPad {
    model::PadKind kind = model::PadKind::Target;
    int rotateAmount = 90;  // rotation pads: degrees, counter-clockwise when positive
    bool stopping = true;   // rotation pads
    int partner = -1;       // paired pads: the square of the other pad; -1 alone
    friend bool operator==(const DraftPad&, const DraftPad&) = default;
};

struct DraftSquare {
    Ground ground = Ground::Outside;
    std::optional<DraftBlock> block;
    std::optional<DraftPad> pad;
    bool wire = false;
    friend bool operator==(const DraftSquare&, const DraftSquare&) = default;
};

// The board a player draws in the editor: a plain value, squares row by row from the top
// left, so that undo can keep whole copies and a test can compare two.
class EditorDraft {
  public:
    // The frame counts: 5 x 5 is three squares of floor a side.
    static constexpr int kMinSide = 5;
    static constexpr int kMaxSide = 12;

    // A walled room of floor, `width` x `height` with the frame.
    static EditorDraft Room(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int SquareCount() const { return width_ * height_; }
    bool Contains(int column, int row) const {
        return column >= 0 && row >= 0 && column < width_ && row < height_;
    }
    int IndexOf(int column, int row) const { return row * width_ + column; }
    int ColumnOf(int index) const { return index % width_; }
    int RowOf(int index) const { return index / width_; }
    const DraftSquare& At(int index) const { return squares_.at(static_cast<std::size_t>(index)); }
    const std::vector<DraftSquare>& Squares() const { return squares_; }

    // Each edit gives whether it changed anything.
    bool SetGround(int index, Ground ground);
    // A piece stands on floor: a wall or outside square under it becomes floor.
    bool PlaceBlock(int index, const DraftBlock& block);
    // A paired pad placed while another of its kind stands alone pairs with it.
    bool PlacePad(int index, const DraftPad& pad);
    bool SetWire(int index, bool wired);
    // The block first, else the pad, else the wire, else the ground itself.
    bool EraseTop(int index);
    // Replaces what stands on the square, as a settings panel does; a pad's partner is kept.
    bool SetBlock(int index, const DraftBlock& block);
    bool SetPad(int index, const DraftPad& pad);
    // Makes the two pads of a kind that come in pairs each other's partners, leaving the
    // partners they had alone.
    bool Pair(int first, int second);
    // The frame stays the frame: rows and columns come and go before the last ones, and
    // what stood on squares that go goes with them.
    bool Resize(int width, int height);

    // The level's colours, by their place in the scheme list.
    int scheme = 0;
    std::string title = "My Level";

    friend bool operator==(const EditorDraft&, const EditorDraft&) = default;

  private:
    DraftSquare& Mutable(int index) { return squares_.at(static_cast<std::size_t>(index)); }
    void Unpair(int index);
    // Pieces stand on floor; a square that stops being floor loses them.
    void ClearPieces(int index);

    int width_ = 0;
    int height_ = 0;
    std::vector<DraftSquare> squares_;
};

// Whether pads of this kind come in pairs.
inline bool IsPaired(model::PadKind kind) {
    return PadTakes(kind, "pair");
}

}  // namespace glissade
