#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/model/GadgetTable.h"
#include "editor/EditorDraft.h"

namespace glissade {

// What a tap or a drag on the board does with a tool.
enum class ToolKind { Wall, Floor, Erase, Block, Pad, Wire };

struct EditorTool {
    ToolKind kind = ToolKind::Wall;
    std::string caption;                 // under its icon
    std::optional<PuzzleGadget> gadget;  // the gadget it places, if it is one
    DraftBlock block;                    // what a block tool places
    DraftPad pad;                        // what a pad tool places
};

// The tools: wall, floor, erase, a plain block and a target, then every gadget of the
// gadget table the player may use (`unlocked`), each placing what its row describes, and
// the wire with the switch. The final piece is the finale's own and stays out.
std::vector<EditorTool> EditorPalette(const std::function<bool(PuzzleGadget)>& unlocked);

// One line of a piece's settings panel: what it is and how it stands. A tap steps it on.
struct DraftSetting {
    std::string label;
    std::string value;
    bool steps = true;  // false: a line that only tells (a pair's partner)
};

// The settings of what stands on the square: its block's, then its pad's.
std::vector<DraftSetting> SettingsAt(const EditorDraft& draft, int square,
                                     const std::function<bool(PuzzleGadget)>& unlocked);
// Steps the `setting`th of SettingsAt on; gives whether the board changed.
bool StepSetting(EditorDraft& draft, int square, int setting,
                 const std::function<bool(PuzzleGadget)>& unlocked);

// What the panel calls the piece on the square ("Bot", "Vortex and a target"...).
std::string PieceName(const EditorDraft& draft, int square);

}  // namespace glissade
