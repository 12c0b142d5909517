/*
 * Numbers the gadget kinds and converts between them and their names. The name table is indexed by
 * the enum's value, so both must keep the same order and length.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace glissade {

// The gadget kinds, in unlock order.
enum class PuzzleGadget : std::int32_t {
    FloorRotateStopping = 0,
    BlockZapper = 1,
    BlockLimited = 2,
    FloorStop = 3,
    FloorRotateNonStopping = 4,
    FloorVortex = 5,
    BlockDiagonal = 6,
    FloorCloner = 7,
    BlockBot = 8,
    FloorSwitch = 9,
    BlockPainter = 10,
    BlockMergeable = 11,
    Quintor = 12,
};

inline constexpr std::string_view kPuzzleGadgetNames[] = {
    "FloorRotateStopping", "BlockZapper",    "BlockLimited", "FloorStop", "FloorRotateNonStopping",
    "FloorVortex",         "BlockDiagonal",  "FloorCloner",  "BlockBot",  "FloorSwitch",
    "BlockPainter",        "BlockMergeable", "Quintor",
};

// Does no range check: the value must be one of the enumerators, 0 to 12. FloorStop is 3 and so
// picks the fourth name.
inline std::string_view NameOf(PuzzleGadget gadget) {
    return kPuzzleGadgetNames[static_cast<std::size_t>(gadget)];
}

// Matches exactly, including case; an unknown name gives an empty result.
inline std::optional<PuzzleGadget> PuzzleGadgetNamed(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kPuzzleGadgetNames); ++i) {
        if (kPuzzleGadgetNames[i] == name)
            return static_cast<PuzzleGadget>(i);
    }
    return std::nullopt;
}

}  // namespace glissade
