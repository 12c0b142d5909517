#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorDesk.h"
#include "editor/EditorPalette.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "theme/ColorSchemeManager.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

class CrossPlatformTouch;

// The level editor's scene controller: the board being drawn (on the run's desk, so that
// it outlasts Test's level), the tool in hand and the piece the settings panel shows.
//
// On the board, a tap or a drag applies the tool to every square it passes (one undo step a
// stroke); a press on a square that holds a piece waits for the release, so that a long
// press there (or a second tap with the tool that placed it) selects the piece for its
// panel instead of drawing over it. A placed piece is selected at once. The board's
// squares stand as a level's do: square (column, row) on the cell (column, height - 1 -
// row). The scene's builder draws the board and answers for the verdict, Test and Save
// through the hooks.
class LevelEditor : public engine::ComponentBase<LevelEditor>, public IColorSchemeSource {
  public:
    static constexpr double kLongPressSeconds = 0.5;
    static constexpr int kSettingLines = 4;

    std::shared_ptr<EditorDesk> desk;
    std::vector<EditorTool> palette;
    std::function<bool(PuzzleGadget)> unlocked;
    std::shared_ptr<const ColorSchemeManager> colorSchemeManager;
    engine::Handle<CrossPlatformTouch> touch;

    // Draws the board anew after an edit (and the faults the builder finds on it).
    std::function<void(const EditorDraft&, int selected)> showBoard;
    // The verdict line as it stands now: asked every frame, so that a search in the
    // background can tell its answer when it has one.
    std::function<std::string()> verdictLine;
    // Waits for the verdict's search to end (tests and tools; never the game's frames).
    std::function<void()> finishVerdict;
    // Plays the board in the level scene; gives a reason when it cannot yet.
    std::function<std::string()> test;
    // Saves the board among the player's levels; gives what happened, for the message line.
    std::function<std::string()> save;

    // The screen's parts that follow the board.
    engine::Handle<engine::UIText> verdictText;
    engine::Handle<engine::UIText> messageText;
    engine::Handle<engine::UIText> panelTitle;
    engine::Handle<engine::UIText> columnsText;
    engine::Handle<engine::UIText> rowsText;
    // The panel's lines: each a button with what it sets and how it stands.
    std::vector<engine::Handle<engine::UIButton>> settingButtons;
    std::vector<engine::Handle<engine::UIText>> settingLabels;
    std::vector<engine::Handle<engine::UIText>> settingTexts;
    std::vector<engine::Handle<engine::UIImage>> toolMarks;  // one a tool, shown on the one in hand
    engine::Handle<engine::UIButton> undoButton;
    engine::Handle<engine::UIButton> redoButton;
    engine::Handle<engine::UIButton> saveButton;

    void SelectTool(int tool);
    int Tool() const { return desk ? desk->tool : 0; }
    void Undo();
    void Redo();
    // Grows or shrinks the board by a square each way asked, within the sizes allowed.
    void Resize(int columns, int rows);
    // The next colour scheme of the list for the board.
    void NextScheme();
    // Steps the panel's line on: a setting of the piece selected, or with none selected
    // the board's own (its colours).
    void StepSetting(int line);
    void Test();
    void Save();
    void Tell(std::string message);

    // The square under a world position, or -1 off the board.
    int SquareAt(engine::Vec3 world) const;
    // The world centre of a square.
    engine::Vec3 CentreOf(int square) const;

    const glissade::ColorScheme* FindColorScheme() const override;
    const glissade::ColorScheme& ColorScheme() const override;

    void OnStart() override;
    void OnFrameTick() override;

  private:
    // Applies the tool in hand to the square; gives whether the board changed.
    bool Apply(int square);
    // Whether the tool in hand placed what stands on the square (its second tap selects).
    bool ToolMadePiece(int square) const;
    bool HasPiece(int square) const;
    void Select(int square);
    void EndStroke();
    // Shows the board, the panel, the size and the buttons as the desk holds them.
    void Refresh();
    void RefreshPanel();

    bool pressing_ = false;
    bool deferred_ = false;  // the press waits for its release (it began on a piece)
    bool moved_ = false;
    bool longPressed_ = false;
    bool wireOn_ = true;  // what a wire stroke does: lay wire, or take it up
    int pressSquare_ = -1;
    int lastSquare_ = -1;
    double pressTime_ = 0;
    bool strokeChanged_ = false;
    EditorDraft strokeBefore_;
    std::string verdictShown_;
};

}  // namespace glissade
