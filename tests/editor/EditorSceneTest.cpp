// The level editor played as a player plays it: taps, drags and long presses on the real
// scene's board and buttons, headless, and Test in the real level scene with its physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/EditorLevel.h"
#include "content/GameAssets.h"
#include "content/MyLevels.h"
#include "content/screens/EditorScreen.h"
#include "editor/LevelEditor.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "flow/BuildIndex.h"
#include "flow/SceneManager.h"
#include "play/GameScenes.h"
#include "play/LevelLoading.h"
#include "progress/GameSession.h"
#include "tests/support/Pointer.h"
#include "tests/support/TempFolder.h"

namespace glissade::testing {
namespace {

// The game's scenes in a session of its own on a phone, opened on the editor. With
// `everyGadget`, every level is solved and every gadget is on the palette.
struct EditorGame {
    explicit EditorGame(bool everyGadget = true, bool touch = true)
        : session(std::make_shared<GameSession>(folder.Path(), 1)), pointer(engine, touch) {
        session->Attach(engine);
        std::optional<GameAssets> assets = LoadAssetsForCommand();
        EXPECT_TRUE(assets);
        assets->session = session;
        scenes = RegisterGameScenes(engine, *assets, session, nullptr);
        EXPECT_TRUE(scenes);
        // The completions go into the save before LoadSceneNow below, so the editor opens with
        // them already there.
        if (everyGadget) {
            // A player who has solved every level, the finale too.
            for (const SceneReference& level : scenes->catalogue->levels)
                session->SaveGame().LevelCompleted(level, 10, 60);
        }
        engine.Input().screenWidth = 1080;
        engine.Input().screenHeight = 1920;
        engine.Input().screenDpi = 400;
        engine.LoadSceneNow(kEditorBuildIndex);
        engine.RunFrames(3);
    }

    // Looked up afresh on each call, because Test leaves the editor's scene and a reference kept
    // from before would not outlast it. Call it only while the editor's scene is the current one.
    LevelEditor& Editor() {
        LevelEditor* editor = engine.CurrentScene().FindObjectOfType<LevelEditor>();
        EXPECT_TRUE(editor);
        return *editor;
    }
    EditorDesk& Desk() { return *Editor().desk; }
    const EditorDraft& Draft() { return Desk().draft; }
    // Columns and rows count from 0, with row 0 at the top of the board. The reference points into
    // the live draft, so copy whatever has to be compared after a later edit.
    const DraftSquare& At(int column, int row) { return Draft().At(Draft().IndexOf(column, row)); }

    engine::Vec2 Centre(int column, int row) {
        return Editor().CentreOf(Draft().IndexOf(column, row)).XY();
    }
    void Tap(int column, int row) {
        pointer.Press(Centre(column, row));
        pointer.Release();
    }
    // One press and one release make the whole path a single stroke. The list must not be empty,
    // and the pointer jumps from centre to centre, so a path should name every square it is meant
    // to cross.
    void Drag(std::vector<std::pair<int, int>> squares) {
        pointer.Press(Centre(squares.front().first, squares.front().second));
        for (std::size_t i = 1; i < squares.size(); ++i)
            pointer.MoveTo(Centre(squares[i].first, squares[i].second));
        pointer.Release();
    }
    void LongPress(int column, int row) {
        pointer.Press(Centre(column, row));
        // The hold is counted at 60 frames a second, and the five extra frames cover the fraction
        // lost in the cast: a hold of 0.5 seconds would run 35 frames.
        engine.RunFrames(static_cast<int>(LevelEditor::kLongPressSeconds * 60) + 5);
        pointer.Release();
    }
    // A tap in the middle of the named button.
    void TapButton(const std::string& name) {
        // Goes through the button's rectangle on the screen rather than calling its handler, so a
        // button that is misplaced or covered fails too. A failed ASSERT leaves only this helper;
        // the calling test carries on.
        engine::Entity* entity = engine.CurrentScene().Find(name);
        ASSERT_TRUE(entity) << name;
        const auto rect = entity->GetComponent<engine::RectTransform>()->ScreenRect();
        ASSERT_TRUE(rect) << name;
        pointer.PressOnScreen(rect->Center());
        pointer.Release();
    }
    void PickTool(const std::string& caption) {
        engine::Entity* tile = engine.CurrentScene().Find("Tool " + caption);
        ASSERT_TRUE(tile) << caption;
        const auto rect =
            tile->FindChild("Face")->GetComponent<engine::RectTransform>()->ScreenRect();
        pointer.PressOnScreen(rect->Center());
        pointer.Release();
        // Confirms that the tap really changed the tool, or later strokes would draw with the
        // wrong one. at() throws on a tool number outside the palette instead of reading past its
        // end.
        ASSERT_EQ(Editor().palette.at(static_cast<std::size_t>(Editor().Tool())).caption, caption);
    }
    std::vector<std::string> Settings() {
        std::vector<std::string> shown;
        LevelEditor& editor = Editor();
        for (std::size_t i = 0; i < editor.settingTexts.size(); ++i) {
            const engine::UIText* value = editor.settingTexts[i].Get();
            // Labels and values share an index. Lines that are hidden for the selected piece still
            // exist in the lists, so only those active in the scene count as shown.
            if (value && value->GetEntity().ActiveInHierarchy())
                shown.push_back(editor.settingLabels[i].Get()->text + ": " + value->text);
        }
        return shown;
    }

    // Members are built in this order and destroyed in reverse: the session needs the folder's
    // path and the pointer needs the engine. The folder goes last, after everything that may still
    // use its files.
    TempFolder folder;
    std::shared_ptr<GameSession> session;
    engine::Engine engine;
    std::optional<GameScenes> scenes;
    Pointer pointer;
};

TEST(EditorScene, TapsAndDragsDrawAndOneUndoTakesBackAStroke) {
    EditorGame game;
    ASSERT_EQ(game.Draft().Width(), 7);
    game.PickTool("Wall");
    game.Drag({{1, 3}, {2, 3}, {3, 3}, {4, 3}});
    for (int column = 1; column <= 4; ++column)
        EXPECT_EQ(game.At(column, 3).ground, Ground::Wall) << column;
    EXPECT_EQ(game.At(5, 3).ground, Ground::Floor);

    // Erasing leaves a hole outside the board, not bare floor, which is how the checks below tell
    // an erased square from one whose wall was undone.
    game.PickTool("Erase");
    game.Tap(2, 3);
    EXPECT_EQ(game.At(2, 3).ground, Ground::Outside);

    game.TapButton("Undo Button");
    EXPECT_EQ(game.At(2, 3).ground, Ground::Wall);
    game.TapButton("Undo Button");  // the whole drag at once
    for (int column = 1; column <= 4; ++column)
        EXPECT_EQ(game.At(column, 3).ground, Ground::Floor) << column;
    // Two undos empty the history although two tools were picked as well, so choosing a tool is
    // not a step of its own.
    EXPECT_FALSE(game.Editor().undoButton.Get()->Interactable());
    // Redo replays in the order of drawing: first the whole wall, then the hole at (2, 3).
    game.TapButton("Redo Button");
    EXPECT_EQ(game.At(4, 3).ground, Ground::Wall);
    game.TapButton("Redo Button");
    EXPECT_EQ(game.At(2, 3).ground, Ground::Outside);
    EXPECT_FALSE(game.Editor().redoButton.Get()->Interactable());
}

TEST(EditorScene, PlacedPiecesAreSelectedAndTheirPanelSetsThem) {
    EditorGame game;
    game.PickTool("Block");
    game.Tap(2, 2);
    ASSERT_TRUE(game.At(2, 2).block);
    // Placing a piece also selects it, which is why its settings can be read and tapped straight
    // away.
    EXPECT_EQ(game.Desk().selected, game.Draft().IndexOf(2, 2));
    ASSERT_FALSE(game.Settings().empty());
    EXPECT_EQ(game.Settings().front(), "Moves: all four");
    game.TapButton("Setting");  // the first line
    EXPECT_EQ(game.At(2, 2).block->directions, ways::kUp | ways::kDown);
    EXPECT_EQ(game.Settings().front(), "Moves: up and down");

    game.PickTool("Bot");
    game.Tap(4, 4);
    ASSERT_TRUE(game.At(4, 4).block && game.At(4, 4).block->bot);
    EXPECT_EQ(game.Settings().front(), "Heading: right");
    // A tap moves the setting on to its next value: the heading goes from right, 0 degrees, to 90.
    game.TapButton("Setting");
    EXPECT_EQ(game.At(4, 4).block->heading, 90);

    // A long press with another tool in hand selects a piece instead of drawing over it;
    // a plain tap draws over it.
    game.PickTool("Wall");
    game.LongPress(2, 2);
    EXPECT_TRUE(game.At(2, 2).block);
    EXPECT_EQ(game.Desk().selected, game.Draft().IndexOf(2, 2));
    game.Tap(2, 2);
    // A wall and a block cannot share a square, so drawing the wall takes the block away.
    EXPECT_EQ(game.At(2, 2).ground, Ground::Wall);
    EXPECT_FALSE(game.At(2, 2).block);

    // The rotation pad's amount, sense and stopping.
    game.PickTool("Turning Stop Pad");
    game.Tap(3, 1);
    ASSERT_TRUE(game.At(3, 1).pad);
    EXPECT_EQ(game.Settings(),
              (std::vector<std::string>{"Turns by: 90 degrees", "Turns: anticlockwise",
                                        "Stops blocks: yes"}));
    game.TapButton("Setting");
    // The amount moves in eighth turns here, from 90 to 135 degrees, and the undo below takes back
    // that one tap while the pad itself stays.
    EXPECT_EQ(game.At(3, 1).pad->rotateAmount, 135);
    // Every setting is one undo step.
    game.TapButton("Undo Button");
    EXPECT_EQ(game.At(3, 1).pad->rotateAmount, 90);
}

TEST(EditorScene, TheSecondOfAPairPairsWithTheFirstAndErasingOneLeavesTheOtherAlone) {
    EditorGame game;
    game.PickTool("Vortex");
    game.Tap(1, 1);
    game.Tap(5, 5);
    // Partners are stored as square indices, which hold for as long as the board keeps its size.
    const int first = game.Draft().IndexOf(1, 1);
    const int second = game.Draft().IndexOf(5, 5);
    ASSERT_TRUE(game.At(1, 1).pad && game.At(5, 5).pad);
    EXPECT_EQ(game.At(1, 1).pad->partner, second);
    EXPECT_EQ(game.At(5, 5).pad->partner, first);
    // The second vortex is the one selected, so the panel names the first. It counts from one for
    // the player: square (1, 1) reads as column 2, row 2.
    EXPECT_EQ(game.Settings(), std::vector<std::string>{"Partner: at column 2, row 2"});
    // A second tap with the vortex in hand selects it and changes nothing.
    game.Tap(1, 1);
    EXPECT_EQ(game.Desk().selected, first);
    EXPECT_EQ(game.At(1, 1).pad->partner, second);

    game.PickTool("Erase");
    game.Tap(5, 5);
    EXPECT_FALSE(game.At(5, 5).pad);
    // The survivor's link is cleared to -1, so it never points at an empty square. Clearing it
    // belongs to the same step as the erasing, and one undo restores both ends.
    EXPECT_EQ(game.At(1, 1).pad->partner, -1);
    game.TapButton("Undo Button");
    EXPECT_EQ(game.At(1, 1).pad->partner, second);
    EXPECT_EQ(game.At(5, 5).pad->partner, first);
}

TEST(EditorScene, WiresAreDrawnSquareBySquareAndTakenUpTheSameWay) {
    EditorGame game;
    game.PickTool("Switch");
    game.Tap(1, 1);
    game.PickTool("Wire");
    // The stroke begins on the switch, which has no wire yet, so it lays wire. Wire and pad can
    // share a square.
    game.Drag({{1, 1}, {2, 1}, {3, 1}, {3, 2}});
    for (auto [column, row] : {std::pair{1, 1}, {2, 1}, {3, 1}, {3, 2}})
        EXPECT_TRUE(game.At(column, row).wire) << column << "," << row;
    // A stroke that starts on a wire takes wire up.
    game.Drag({{3, 2}, {3, 1}});
    // The first square settles what the whole stroke does: (3, 2) had wire, so (3, 1) loses its
    // wire too, while (2, 1), which the stroke never reached, keeps it.
    EXPECT_FALSE(game.At(3, 2).wire);
    EXPECT_FALSE(game.At(3, 1).wire);
    EXPECT_TRUE(game.At(2, 1).wire);
}

TEST(EditorScene, FaultsAreMarkedOnTheirSquaresAndTheVerdictSaysSo) {
    EditorGame game;
    game.PickTool("Block");
    game.Tap(1, 1);
    game.PickTool("Vortex");
    game.Tap(3, 3);  // a vortex without its partner
    game.engine.RunFrames(2);
    // Reads the marks from the scene itself, turning each one's position back into a square, so a
    // mark drawn in the wrong place is caught. Without a Board the list is simply empty.
    auto faultSquares = [&] {
        std::vector<int> squares;
        const engine::Entity* board = game.engine.CurrentScene().Find("Board");
        for (const auto& entity : board ? board->Children() : decltype(board->Children()){}) {
            if (entity->Name() == "Fault")
                squares.push_back(game.Editor().SquareAt(entity->Position()));
        }
        return squares;
    };
    const std::vector<int> marked = faultSquares();
    EXPECT_NE(std::find(marked.begin(), marked.end(), game.Draft().IndexOf(3, 3)), marked.end())
        << "the lone vortex's square is marked";
    EXPECT_NE(game.Editor().verdictText.Get()->text, "");
    EXPECT_FALSE(game.Editor().verdictText.Get()->text.starts_with("Par"));
    game.TapButton("Test Button");
    // With a fault on the board Test is refused: the editor's scene stays and a message says why.
    EXPECT_EQ(game.engine.CurrentScene().BuildIndex(), kEditorBuildIndex);
    EXPECT_NE(game.Editor().messageText.Get()->text.find("Not yet"), std::string::npos);
    // Its partner mends it, target and all.
    game.Tap(5, 5);
    game.PickTool("Target");
    game.Tap(5, 1);
    game.engine.RunFrames(2);
    // The search for a solution may outlast the frames run so far. Finishing it and then running
    // one frame keeps the text below from depending on the machine's speed.
    game.Editor().finishVerdict();
    game.engine.RunFrames(1);
    EXPECT_TRUE(game.Editor().verdictText.Get()->text.starts_with("Par"))
        << game.Editor().verdictText.Get()->text;
    // Only a warning may stay marked (two vortices can send a block round for ever).
    for (const int square : faultSquares())
        EXPECT_TRUE(game.At(game.Draft().ColumnOf(square), game.Draft().RowOf(square)).pad)
            << square;
}

TEST(EditorScene, TheMouseDrawsAsAFingerDoes) {
    // The second argument turns touch off, so the same strokes arrive as mouse input.
    EditorGame game(true, false);
    game.PickTool("Wall");
    game.Drag({{2, 2}, {2, 3}, {2, 4}});
    for (int row = 2; row <= 4; ++row)
        EXPECT_EQ(game.At(2, row).ground, Ground::Wall) << row;
    game.PickTool("Block");
    game.Tap(4, 4);
    ASSERT_TRUE(game.At(4, 4).block);
    game.PickTool("Wall");
    game.LongPress(4, 4);
    EXPECT_EQ(game.Desk().selected, game.Draft().IndexOf(4, 4));
    EXPECT_TRUE(game.At(4, 4).block);
}

TEST(EditorScene, ResizingKeepsTheFrameAndWhatStandsInside) {
    EditorGame game;
    game.PickTool("Target");
    game.Tap(5, 5);
    game.TapButton("More Columns");
    game.TapButton("More Rows");
    ASSERT_EQ(game.Draft().Width(), 8);
    ASSERT_EQ(game.Draft().Height(), 8);
    EXPECT_TRUE(game.At(5, 5).pad);
    // The board went from 7 to 8 columns: column 7 is the new frame and column 6, the old one, has
    // turned into floor.
    EXPECT_EQ(game.At(7, 3).ground, Ground::Wall);  // the frame moved out
    EXPECT_EQ(game.At(6, 3).ground, Ground::Floor);
    EXPECT_EQ(game.At(3, 7).ground, Ground::Wall);
    for (int i = 0; i < 3; ++i)
        game.TapButton("Fewer Columns");
    EXPECT_EQ(game.Draft().Width(), 5);
    // From 8 columns to 5 leaves 0 to 4, with the frame at 4. The target from column 5 is dropped,
    // not pushed inwards.
    EXPECT_FALSE(game.At(4, 5).pad);  // the target's column went
    // More taps than the limit allows, here and for the rows below: the size must stop at its
    // bound and the surplus taps do nothing.
    for (int i = 0; i < 10; ++i)
        game.TapButton("Fewer Columns");
    EXPECT_EQ(game.Draft().Width(), EditorDraft::kMinSide);
    for (int i = 0; i < 10; ++i)
        game.TapButton("More Rows");
    EXPECT_EQ(game.Draft().Height(), EditorDraft::kMaxSide);
    // The camera fits the board it shows: its corners' squares are on the board.
    EXPECT_EQ(game.Editor().SquareAt(game.Editor().CentreOf(0)), 0);
    const int last = game.Draft().SquareCount() - 1;
    EXPECT_EQ(game.Editor().SquareAt(game.Editor().CentreOf(last)), last);
    // Undo takes every resize back, what went with it too.
    for (int steps = 0; steps < 20 && (game.Draft().Width() != 7 || game.Draft().Height() != 7);
         ++steps)
        game.TapButton("Undo Button");
    ASSERT_EQ(game.Draft().Width(), 7);
    ASSERT_EQ(game.Draft().Height(), 7);
    EXPECT_TRUE(game.At(5, 5).pad);
}

TEST(EditorScene, AFreshPlayersPaletteHoldsOnlyWhatIsUnlocked) {
    // No level has been solved in this game, so its palette has only the basic tools and no
    // gadgets.
    EditorGame game(false);
    std::vector<std::string> captions;
    for (const EditorTool& tool : game.Editor().palette)
        captions.push_back(tool.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Wall", "Floor", "Erase", "Block", "Target"}));
    EditorGame everything;
    EXPECT_EQ(everything.Editor().palette.size(), 5 + kGadgetCount - 1 + 1);  // less the
    // finale's piece, and the wire beside the switch
}

TEST(EditorScene, TestPlaysTheBoardAndBackReturnsToItSolved) {
    EditorGame game;
    game.TapButton("Test Button");
    EXPECT_EQ(game.engine.CurrentScene().BuildIndex(), kEditorBuildIndex);  // no target yet
    game.PickTool("Block");
    game.Tap(1, 3);
    game.PickTool("Target");
    game.Tap(5, 3);
    // A copy, not a reference: the board is compared with it after the editor's scene has been
    // left and entered again.
    const EditorDraft drawn = game.Draft();

    game.TapButton("Test Button");
    game.engine.RunFrames(2);
    ASSERT_EQ(game.engine.CurrentScene().BuildIndex(), kEditorTestBuildIndex);
    SceneManager* level = game.engine.CurrentScene().FindObjectOfType<SceneManager>();
    ASSERT_TRUE(level);
    // A flick to the right, by finger, from the block's square.
    const engine::Vec2 block{1.5f, static_cast<float>(drawn.Height() - 1 - 3) + 0.5f};
    game.pointer.Press(block);
    game.pointer.MoveTo(block + engine::Vec2{1.5f, 0});
    game.pointer.Release();
    ASSERT_TRUE(game.engine.RunUntil([&] { return level->Completed(); }, 600));
    // The dialog comes up some time after completion, so its button is waited for separately. Both
    // waits give up after 600 frames.
    ASSERT_TRUE(game.engine.RunUntil(
        [&] { return game.engine.CurrentScene().Find("Menu Button") != nullptr; }, 600));
    game.engine.RunFrames(90);  // the dialog's entrance
    // Its way out says where it goes.
    EXPECT_EQ(game.engine.CurrentScene()
                  .Find("Menu Button")
                  ->FindChild("Caption")
                  ->GetComponent<engine::UIText>()
                  ->text,
              "Edit");
    game.TapButton("Menu Button");
    ASSERT_TRUE(game.engine.RunUntil(
        [&] { return game.engine.CurrentScene().BuildIndex() == kEditorBuildIndex; }, 600));
    game.engine.RunFrames(60);  // the way in fades out
    EXPECT_EQ(game.Draft(), drawn);
    EXPECT_TRUE(game.Desk().Solved());
    // The winning flick was carried back from the test scene to the desk, which is what allows the
    // save below.
    EXPECT_EQ(game.Desk().solvedMoves, 1);
    // The catalogue's save game never heard of the board.

    // Saved once solved, in the player's levels with its par; and read back into the
    // editor, it is the board as drawn.
    game.TapButton("Save Button");
    EXPECT_NE(game.Editor().messageText.Get()->text.find("Saved"), std::string::npos)
        << game.Editor().messageText.Get()->text;
    // Lists the folder through an object of its own, so the checks see what was written to disk
    // and not what the editor holds in memory.
    const MyLevels mine(game.folder.Path(), 4);
    MyLevels::Listing listing = mine.List();
    ASSERT_EQ(listing.levels.size(), 1u);
    EXPECT_TRUE(listing.refused.empty());
    const LevelData& kept = listing.levels.front();
    EXPECT_EQ(kept.par, 1);
    EXPECT_EQ(kept.reference.guid, game.Desk().levelGuid);
    EXPECT_EQ(DraftFromLevel(kept), drawn);
    // Saving again keeps the one file; a change unsolves the board.
    game.TapButton("Save Button");
    EXPECT_EQ(mine.List().levels.size(), 1u);
    game.PickTool("Erase");
    game.Tap(5, 3);  // the target
    EXPECT_FALSE(game.Desk().Solved());
    game.TapButton("Save Button");
    EXPECT_NE(game.Editor().messageText.Get()->text.find("Not yet"), std::string::npos)
        << game.Editor().messageText.Get()->text;
    // The refused save left the file alone: it still holds the solved board, target included.
    EXPECT_EQ(DraftFromLevel(*mine.Find(kept.reference.guid)), drawn);

    const std::string saved = game.session->SaveGame().CSV();
    // Neither name may turn up in the save, since testing a board of one's own is not progress
    // through the game.
    EXPECT_EQ(saved.find("my-level"), std::string::npos) << saved;
    EXPECT_EQ(saved.find(LevelFromDraft(drawn).reference.guid), std::string::npos) << saved;
}

TEST(EditorScene, ABoardTheSolverSolvesIsSavedOnceThePhysicsPlaysItsSolution) {
    EditorGame game;
    game.PickTool("Block");
    // Right to (5, 1) and then down to (5, 5), or the other way round, solves this in two flicks,
    // the par expected below.
    game.Tap(1, 1);
    game.PickTool("Target");
    game.Tap(5, 5);
    game.TapButton("Save Button");  // at once: the search may not be done
    game.Editor().finishVerdict();
    game.engine.RunFrames(1);
    ASSERT_TRUE(game.Editor().verdictText.Get()->text.starts_with("Par 2"))
        << game.Editor().verdictText.Get()->text;
    EXPECT_NE(game.Editor().verdictText.Get()->text.find("positions"), std::string::npos);
    // Nobody has played this board in the test scene; the solution found by the search is enough
    // for it to be saved.
    game.TapButton("Save Button");
    EXPECT_NE(game.Editor().messageText.Get()->text.find("Saved"), std::string::npos)
        << game.Editor().messageText.Get()->text;
    const MyLevels::Listing listing = MyLevels(game.folder.Path(), 4).List();
    ASSERT_EQ(listing.levels.size(), 1u);
    EXPECT_EQ(listing.levels.front().par, 2);

    // A board without a solution is not saved.
    game.PickTool("Wall");
    // Walls above and to the left of the corner target, with the frame on its other two sides,
    // leave no way in.
    game.Tap(5, 4);
    game.Tap(4, 5);
    game.Editor().finishVerdict();
    game.engine.RunFrames(1);
    ASSERT_EQ(game.Editor().verdictText.Get()->text, "No solution");
    game.TapButton("Save Button");
    EXPECT_NE(game.Editor().messageText.Get()->text.find("Solve it"), std::string::npos)
        << game.Editor().messageText.Get()->text;
    // The file from the earlier save is still the one listed, with its par of 2.
    EXPECT_EQ(MyLevels(game.folder.Path(), 4).List().levels.front().par, 2);
}

}  // namespace
}  // namespace glissade::testing
