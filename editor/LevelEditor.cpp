/*
 * Turns presses, drags, tool picks and panel taps into edits of the draft on the shared desk, then
 * brings the screen's texts, marks and buttons into line with it. OnFrameTick follows a press from
 * touch down to release, keeping its state in the private stroke fields. Apply makes each change,
 * and EndStroke records the whole stroke as one step. The other edits copy the draft first and
 * record that copy only if something changed. Helpers such as Apply, HasPiece and Refresh use the
 * desk unchecked, so their callers test it beforehand.
 */
#include "editor/LevelEditor.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "input/CrossPlatformTouch.h"

namespace glissade {

// An index outside the palette is ignored, because Apply and RefreshPanel look the tool up with
// palette.at, which throws on a bad one.
void LevelEditor::SelectTool(int tool) {
    if (!desk || tool < 0 || tool >= static_cast<int>(palette.size()))
        return;
    desk->tool = tool;
    RefreshPanel();
}

void LevelEditor::Undo() {
    if (desk && desk->history.Undo(desk->draft)) {
        // The restored draft may hold another piece on that square, or none, so the selection is
        // dropped.
        desk->selected = -1;
        Refresh();
    }
}

void LevelEditor::Redo() {
    if (desk && desk->history.Redo(desk->draft)) {
        desk->selected = -1;
        Refresh();
    }
}

// The arguments are changes, not sizes: on a board 7 wide and 9 high, Resize(1, 0) asks the draft
// for 8 by 9. A refused size leaves the history and the selection alone.
void LevelEditor::Resize(int columns, int rows) {
    if (!desk)
        return;
    const EditorDraft before = desk->draft;
    if (desk->draft.Resize(desk->draft.Width() + columns, desk->draft.Height() + rows)) {
        desk->history.Record(before);
        // At the new size the same index may stand for another square.
        desk->selected = -1;
        Refresh();
    }
}

void LevelEditor::NextScheme() {
    // An empty list must stop here, since the remainder below would divide by zero.
    if (!desk || !colorSchemeManager || colorSchemeManager->colorSchemes.empty())
        return;
    const EditorDraft before = desk->draft;
    const int count = static_cast<int>(colorSchemeManager->colorSchemes.size());
    // Wraps round at the end: with 4 schemes, 3 steps to 4 % 4 = 0.
    desk->draft.scheme = (desk->draft.scheme + 1) % count;
    // The scheme is part of the draft, so a change of colours goes to the history like any other
    // edit.
    desk->history.Record(before);
    // Everything on the screen takes the board's colours as it is made: make it again.
    const int index = GetScene().BuildIndex();
    GetEngine().LoadScene(index);
}

void LevelEditor::StepSetting(int line) {
    if (!desk)
        return;
    if (desk->selected < 0) {
        // With nothing selected the panel has a single line, the colours, so the other lines do
        // nothing.
        if (line == 0)
            NextScheme();
        return;
    }
    const EditorDraft before = desk->draft;
    // The qualified name reaches the free function; a plain StepSetting would find this member
    // instead.
    if (glissade::StepSetting(desk->draft, desk->selected, line, unlocked)) {
        desk->history.Record(before);
        Refresh();
    }
}

void LevelEditor::Test() {
    if (!test)
        return;
    // An empty answer means there was no refusal, and the message line is left as it was.
    const std::string refusal = test();
    if (!refusal.empty())
        Tell(refusal);
}

void LevelEditor::Save() {
    if (save)
        Tell(save());
}

void LevelEditor::Tell(std::string message) {
    if (engine::UIText* text = messageText.Get())
        text->text = std::move(message);
}

// World y grows upwards while rows count from the top: on a board 8 high, y = 2.6 gives row 8 - 1
// - 2 = 5. Floor is needed because a plain cast would turn x = -0.3 into column 0 instead of -1,
// off the board.
int LevelEditor::SquareAt(engine::Vec3 world) const {
    if (!desk)
        return -1;
    const EditorDraft& draft = desk->draft;
    const int column = static_cast<int>(std::floor(world.x));
    const int row = draft.Height() - 1 - static_cast<int>(std::floor(world.y));
    return draft.Contains(column, row) ? draft.IndexOf(column, row) : -1;
}

// The reverse of SquareAt: row 5 of 8 has its centre at y = 2.5. Needs a desk.
engine::Vec3 LevelEditor::CentreOf(int square) const {
    const EditorDraft& draft = desk->draft;
    return {static_cast<float>(draft.ColumnOf(square)) + 0.5f,
            static_cast<float>(draft.Height() - 1 - draft.RowOf(square)) + 0.5f, 0};
}

const ColorScheme* LevelEditor::FindColorScheme() const {
    if (!colorSchemeManager || !desk)
        return nullptr;
    const auto& schemes = colorSchemeManager->colorSchemes;
    const int index = desk->draft.scheme;
    // An index the list does not have falls back to the first scheme, so null is left for a
    // missing manager, a missing desk or an empty list.
    if (index < 0 || index >= static_cast<int>(schemes.size()))
        return schemes.empty() ? nullptr : &schemes.front();
    return &schemes[static_cast<std::size_t>(index)];
}

const ColorScheme& LevelEditor::ColorScheme() const {
    // The type needs its full name here, as the member function ColorScheme hides it.
    if (const glissade::ColorScheme* scheme = FindColorScheme())
        return *scheme;
    throw std::out_of_range("the editor has no colour scheme");
}

bool LevelEditor::HasPiece(int square) const {
    const DraftSquare& at = desk->draft.At(square);
    return at.block || at.pad;
}

// Compares kinds and not origins: a block tool matches whatever block stands there, a pad tool
// only a pad of its own kind. The remaining tools match nothing, so their tap on a piece draws.
bool LevelEditor::ToolMadePiece(int square) const {
    const EditorTool& tool = palette.at(static_cast<std::size_t>(desk->tool));
    const DraftSquare& at = desk->draft.At(square);
    if (tool.kind == ToolKind::Block)
        return at.block.has_value();
    if (tool.kind == ToolKind::Pad)
        return at.pad && at.pad->kind == tool.pad.kind;
    return false;
}

bool LevelEditor::Apply(int square) {
    EditorDraft& draft = desk->draft;
    const EditorTool& tool = palette.at(static_cast<std::size_t>(desk->tool));
    switch (tool.kind) {
        case ToolKind::Wall:
            return draft.SetGround(square, Ground::Wall);
        case ToolKind::Floor:
            return draft.SetGround(square, Ground::Floor);
        case ToolKind::Erase:
            return draft.EraseTop(square);
        case ToolKind::Block:
            if (draft.PlaceBlock(square, tool.block)) {
                desk->selected = square;
                return true;
            }
            return false;
        case ToolKind::Pad:
            if (draft.PlacePad(square, tool.pad)) {
                desk->selected = square;
                return true;
            }
            return false;
        case ToolKind::Wire:
            // Every square of a stroke gets the same wire state, set at the press, so a drag never
            // toggles square by square.
            return draft.SetWire(square, wireOn_);
    }
    return false;
}

// A selection is no edit, so nothing is recorded; the board is drawn again only to show it.
void LevelEditor::Select(int square) {
    desk->selected = square;
    RefreshPanel();
    if (showBoard)
        showBoard(desk->draft, desk->selected);
}

void LevelEditor::EndStroke() {
    pressing_ = false;
    if (strokeChanged_) {
        // The draft from before the press makes the stroke one undo step, however many squares it
        // changed. A stroke without changes leaves no step.
        desk->history.Record(strokeBefore_);
        strokeChanged_ = false;
        Refresh();
    }
}

void LevelEditor::OnStart() {
    if (!desk)
        return;
    // The desk can outlive a scene, so its tool index is brought within this palette before
    // Refresh reads the caption.
    if (desk->tool >= static_cast<int>(palette.size()))
        desk->tool = 0;
    Refresh();
}

void LevelEditor::OnFrameTick() {
    if (!desk || palette.empty())
        return;
    if (verdictLine) {
        std::string line = verdictLine();
        // The line is asked for every frame, but the text is written only when it differs.
        if (line != verdictShown_) {
            verdictShown_ = std::move(line);
            if (engine::UIText* text = verdictText.Get())
                text->text = verdictShown_;
        }
    }
    const CrossPlatformTouch* pointer = touch.Get();
    if (!pointer)
        return;
    const double now = GetEngine().GetTime().now;
    if (pointer->TouchDown()) {
        // pressing_ is not set here, so the moves and the release that follow a press on the
        // interface draw nothing.
        if (pointer->PressOnUi())
            return;
        const int square = SquareAt(pointer->WorldTouchPosition());
        if (square < 0)
            return;
        pressing_ = true;
        moved_ = false;
        longPressed_ = false;
        pressSquare_ = lastSquare_ = square;
        pressTime_ = now;
        // Must be copied before the first Apply, or undo would not bring back the board as it was.
        strokeBefore_ = desk->draft;
        strokeChanged_ = false;
        // The first square decides for the stroke: begun on a wire it takes wire up, begun
        // elsewhere it lays it.
        wireOn_ = !desk->draft.At(square).wire;
        // A press on a piece waits: it may become a long press that selects it.
        deferred_ = HasPiece(square);
        if (!deferred_ && Apply(square)) {
            strokeChanged_ = true;
            Refresh();
        }
        return;
    }
    if (!pressing_)
        return;
    // The release counts as a move too, so a square first reached in that frame is still drawn.
    if (pointer->TouchMove() || pointer->TouchUp()) {
        const int square = SquareAt(pointer->WorldTouchPosition());
        if (square >= 0 && square != lastSquare_ && !longPressed_) {
            if (!moved_ && deferred_ && Apply(pressSquare_))
                strokeChanged_ = true;  // a drag that began on a piece draws from there
            moved_ = true;
            lastSquare_ = square;
            if (Apply(square))
                strokeChanged_ = true;
            if (strokeChanged_)
                Refresh();
        }
    }
    if (pointer->TouchUp()) {
        if (deferred_ && !moved_ && !longPressed_) {
            // A tap on a piece: a second tap of the tool that made it selects it; any
            // other tool draws over it.
            if (ToolMadePiece(pressSquare_))
                Select(pressSquare_);
            else if (Apply(pressSquare_))
                strokeChanged_ = true;
        }
        EndStroke();
        return;
    }
    if (!moved_ && !longPressed_ && now - pressTime_ >= kLongPressSeconds) {
        // Stops the selection from repeating each frame, and keeps later moves and the release
        // from drawing.
        longPressed_ = true;
        Select(pressSquare_);
    }
}

void LevelEditor::Refresh() {
    // The size is tested first, so HasPiece is never asked about a square beyond a board that has
    // shrunk. This comes before the drawing, which shows the selection.
    if (desk->selected >= desk->draft.SquareCount() ||
        (desk->selected >= 0 && !HasPiece(desk->selected)))
        desk->selected = -1;
    if (showBoard)
        showBoard(desk->draft, desk->selected);
    if (engine::UIText* text = columnsText.Get())
        text->text = std::to_string(desk->draft.Width()) + " wide";
    if (engine::UIText* text = rowsText.Get())
        text->text = std::to_string(desk->draft.Height()) + " high";
    if (engine::UIButton* button = undoButton.Get())
        button->SetInteractable(desk->history.CanUndo());
    if (engine::UIButton* button = redoButton.Get())
        button->SetInteractable(desk->history.CanRedo());
    RefreshPanel();
}

void LevelEditor::RefreshPanel() {
    for (std::size_t i = 0; i < toolMarks.size(); ++i) {
        if (engine::UIImage* mark = toolMarks[i].Get())
            mark->GetEntity().SetActive(static_cast<int>(i) == desk->tool);
    }
    const int selected = desk->selected;
    std::vector<DraftSetting> settings;
    if (selected >= 0) {
        settings = SettingsAt(desk->draft, selected, unlocked);
    } else if (const glissade::ColorScheme* scheme = FindColorScheme()) {
        settings.push_back({"Colours", scheme->Name});
    }
    if (engine::UIText* title = panelTitle.Get()) {
        if (selected < 0) {
            title->text = palette.at(static_cast<std::size_t>(desk->tool)).caption +
                          ": tap or drag; hold a piece to set it";
        } else {
            title->text = PieceName(desk->draft, selected) +
                          (settings.empty() ? std::string(": nothing to set") : std::string());
        }
    }
    // Buttons beyond the last setting are hidden, and settings beyond the last button are not
    // shown.
    for (std::size_t i = 0; i < settingButtons.size(); ++i) {
        engine::UIButton* button = settingButtons[i].Get();
        if (!button)
            continue;
        const bool shown = i < settings.size();
        button->GetEntity().SetActive(shown);
        if (!shown)
            continue;
        // A line that only tells something stays visible but takes no tap.
        button->SetInteractable(settings[i].steps);
        if (i < settingLabels.size()) {
            if (engine::UIText* text = settingLabels[i].Get())
                text->text = settings[i].label;
        }
        if (i < settingTexts.size()) {
            if (engine::UIText* text = settingTexts[i].Get())
                text->text = settings[i].value;
        }
    }
}

}  // namespace glissade
