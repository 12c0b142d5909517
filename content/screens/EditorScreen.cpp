#include "content/screens/EditorScreen.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/EditorBoardView.h"
#include "content/EditorLevel.h"
#include "content/LevelCode.h"
#include "content/LevelSceneBuilder.h"
#include "content/LevelVerdict.h"
#include "content/LiveVerdict.h"
#include "content/MyLevels.h"
#include "content/OwnLevelScene.h"
#include "content/pictures/GadgetIcons.h"
#include "content/pictures/PadPictures.h"
#include "content/templates/MenuScreenTemplate.h"
#include "content/templates/UiPanel.h"
#include "editor/LevelEditor.h"
#include "engine/core/Engine.h"
#include "engine/io/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/BuildIndex.h"
#include "flow/SceneManager.h"
#include "input/CrossPlatformTouch.h"
#include "menus/TurnedLayout.h"
#include "progress/GameSession.h"
#include "theme/ColorContrast.h"
#include "theme/FloorAreaCamera.h"
#include "theme/SchemeInk.h"
#include "theme/UIColorSetter.h"
#include "theme/UIHighlightColorSetter.h"

namespace glissade {

namespace {

// Canvas units, upright (1080 x 1920 and more); turned (1920 x 1080), the toolbar and the
// panel stand in a column at the left and the palette in one at the right, kSideColumn
// wide each, with the board between them.
constexpr engine::Vec2 kBarCell{200, kMenuButtonMinHeight};
constexpr engine::Vec2 kWideCell{300, kMenuButtonMinHeight};
constexpr engine::Vec2 kWideCellTurned{206, kMenuButtonMinHeight};
constexpr engine::Vec2 kSizeCell{160, kMenuButtonMinHeight};
constexpr engine::Vec2 kSizeCellTurned{206, kMenuButtonMinHeight};
constexpr float kBarSpacing = 6;
constexpr float kToolbarHeight = 2 * (kMenuButtonMinHeight + 2 * kBarSpacing);
constexpr float kToolbarHeightTurned = 3 * (kMenuButtonMinHeight + 2 * kBarSpacing);
constexpr float kVerdictHeight = 130;
constexpr float kPanelHeight = 380;
constexpr float kPanelHeightTurned = 356;
constexpr float kLowerHeight = kVerdictHeight + kPanelHeight;
constexpr float kPaletteHeight = 3 * 134 + 16;
constexpr float kSideColumn = 640;
constexpr engine::Vec2 kToolCell{170, 128};
constexpr engine::Vec2 kSettingSize{500, kMenuButtonMinHeight};
constexpr engine::Vec2 kSettingSizeTurned{290, kMenuButtonMinHeight};
// What an icon needs against its card: more than the bar of 3, so that it holds for
// every kind of colour vision too.
constexpr float kIconContrast = 4.5f;

engine::UIText& AddLine(engine::Scene& scene, engine::Entity& parent, const char* name,
                        float fontSize, engine::Color colour) {
    engine::Entity& entity = scene.CreateEntity(name, &parent);
    entity.AddComponent<engine::RectTransform>();
    auto& text = entity.AddComponent<engine::UIText>("", fontSize);
    text.color = colour;
    text.wrap = true;
    text.autoSize = true;
    text.minFontSize = fontSize * 0.6f;
    text.maxFontSize = fontSize;
    return text;
}

// A tool's icon: the gadget's own, or the picture of what the tool draws.
std::pair<std::string, engine::Color> ToolIcon(const EditorTool& tool, const ColorScheme& scheme) {
    switch (tool.kind) {
        case ToolKind::Wall:
            return {kWallPicture, scheme.wall};
        case ToolKind::Floor:
            return {kFloorPicture, engine::Lerp(scheme.floor, scheme.UI, 0.25f)};
        case ToolKind::Erase:
            return {"", scheme.UI};
        case ToolKind::Wire:
            return {WirePictureName(5), scheme.switchOn};
        case ToolKind::Block:
        case ToolKind::Pad:
            break;
    }
    if (tool.gadget)
        return {GadgetIconName(*tool.gadget), scheme.UI};
    if (tool.kind == ToolKind::Block)
        return {"block", scheme.block};
    return {kTargetPicture, scheme.target};
}

// The first fault that keeps the board from being played, for the message line; empty when
// there is none.
std::string FirstError(const BoardVerdict& verdict) {
    for (const BoardFault& fault : verdict.faults) {
        if (!fault.IsError())
            continue;
        std::string text = fault.text;
        if (!text.empty())
            text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        return "Not yet: " + text;
    }
    return "";
}

// Saves the board among the player's levels, once it has been solved: by the player in
// Test, or by the solver's solution played through the physics. Gives what happened.
std::string SaveBoard(EditorDesk& desk, const BoardVerdict& verdict, const GameAssets& assets,
                      int schemeCount) {
    GameSession* session = assets.session.get();
    if (!session)
        return "Nowhere to save: this run has no player";
    LevelData level = LevelFromDraft(desk.draft);
    if (std::string refusal = FirstError(verdict); !refusal.empty())
        return refusal;
    const bool searched = verdict.search && verdict.search->state == SearchVerdict::State::Solved;
    if (!desk.Solved()) {
        if (!searched || !assets.checkSolution) {
            if (verdict.search && verdict.search->state == SearchVerdict::State::Searching)
                return "The solver is still at it: wait for its verdict, or solve it in Test";
            return "Solve it in Test first: a level is saved once it has been solved";
        }
        // The solver's solution, played through the game's own physics.
        if (std::string parting = assets.checkSolution(assets, level, verdict.search->solution);
            !parting.empty())
            return "Not saved: " + parting;
    }
    level.reference.guid = desk.levelGuid.empty() ? engine::NewGuid() : desk.levelGuid;
    level.reference.levelName = LevelNameFromTitle(level.reference.levelTitle);
    level.reference.puzzleGadgets = GadgetsUsed(level);
    // The par is the shortest solution: the search's where it found one, else the solve's.
    level.par = searched ? verdict.search->par : desk.solvedMoves;
    if (searched && desk.Solved())
        level.par = std::min(level.par, desk.solvedMoves);
    try {
        const LevelData saved = MyLevels(session->DataFolder(), schemeCount).Save(level);
        desk.levelGuid = saved.reference.guid;
        return "Saved in My levels as " + saved.reference.levelTitle + ", par " +
               std::to_string(saved.par);
    } catch (const std::exception& e) {
        return std::string("Not saved: ") + e.what();
    }
}

// What the editor plays in Test: the board as a level, with leaving back to the editor. A
// solve is kept on the desk for Save.
void RegisterTestLevel(engine::Engine& engine, const GameAssets& assets,
                       std::shared_ptr<EditorDesk> desk) {
    RegisterOwnLevel(engine, assets, std::make_shared<LevelData>(LevelFromDraft(desk->draft)),
                     kEditorTestBuildIndex, kEditorBuildIndex, "Edit",
                     [desk, draft = desk->draft](int moves) {
                         desk->solved = draft;
                         desk->solvedMoves = moves;
                     });
}

}  // namespace

void BuildEditorScreen(engine::Scene& scene, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    std::shared_ptr<EditorDesk> desk = assets.editorDesk;
    if (!desk)
        desk = std::make_shared<EditorDesk>();
    const auto& schemes = assets.colorSchemeManager->colorSchemes;
    if (desk->draft.scheme < 0 || desk->draft.scheme >= static_cast<int>(schemes.size()))
        desk->draft.scheme = 0;
    const ColorScheme& scheme = schemes.at(static_cast<std::size_t>(desk->draft.scheme));

    MenuScreen screen = AddMenuScreen(scene, assets, "Create");
    TurnedLayout& layout = *screen.layout;
    engine::Handle<engine::Camera> boardCamera;
    if (engine::Entity* cameraEntity = scene.Find("Main Camera")) {
        auto* camera = cameraEntity->GetComponent<engine::Camera>();
        boardCamera = engine::HandleTo(camera);
        camera->backgroundColor = LevelBackdrop(scheme);
        camera->orthographicSize = static_cast<float>(EditorDraft::kMaxSide);
        cameraEntity->AddComponent<FloorAreaCamera>();
    }

    engine::Entity& input = scene.CreateEntity("Input");
    auto& touch = input.AddComponent<CrossPlatformTouch>();
    touch.camera = boardCamera;
    // After the pointer, so that each frame it reads the pointer as that frame has it.
    auto& editor = scene.CreateEntity("Level Editor").AddComponent<LevelEditor>();
    editor.desk = desk;
    editor.colorSchemeManager = assets.colorSchemeManager;
    editor.touch = engine::HandleTo(&touch);
    std::shared_ptr<GameSession> session = assets.session;
    editor.unlocked = [session](PuzzleGadget gadget) {
        // Without a player (a tool's run) every gadget is there.
        return !session || session->AchievementUnlocked(gadget);
    };
    editor.palette = EditorPalette(editor.unlocked);

    engine::Entity& content = *screen.content;
    const engine::Color ink = scheme.UI;
    // The panel's and the palette's cards: the floor's colour, a shade towards the words on
    // them, so that the words read in a light scheme and in a dark one alike.
    const engine::Color card = engine::Lerp(scheme.floor, ink, 0.06f);

    // Test at the right of the title band, in the highlight: the way on.
    if (engine::Entity* band = scene.Find("Title Band")) {
        engine::Entity& holder = scene.CreateEntity("Test", band);
        holder.AddComponent<engine::RectTransform>().Place({1, 0.5f}, {1, 0.5f}, {-40, 0},
                                                           {240, kMenuButtonMinHeight});
        // In the highlight, as the home screen's Continue: the way on.
        auto& test =
            AddMenuButton(scene, holder, "Test Button", "Test", {0, 0}, {240, kMenuButtonMinHeight},
                          engine::Color::White(), engine::Color::White());
        test.GetEntity().AddComponent<UIHighlightColorSetter>();
        test.GetEntity().FindChild("Caption")->AddComponent<UIColorSetter>();
        test.Click.Subscribe([e = engine::HandleTo(&editor)] {
            if (LevelEditor* live = e.Get())
                live->Test();
        });
    }

    // The toolbar: undo, redo, colours and save; under it the board's size. Upright each
    // group is a row across the screen; turned, they wrap in the left column.
    engine::Entity& toolbar = scene.CreateEntity("Toolbar", &content);
    auto& toolbarRect = toolbar.AddComponent<engine::RectTransform>();
    toolbarRect.BandAlongTop(kToolbarHeight);
    layout.Add(toolbarRect, {{0, 1}, {0, 1}, {0, -kToolbarHeightTurned}, {kSideColumn, 0}});
    auto button = [&](engine::Entity& parent, const char* name, const char* caption,
                      auto action) -> engine::UIButton& {
        engine::UIButton& made = AddMenuButton(scene, parent, name, caption, {0, 0}, kBarCell);
        made.Click.Subscribe([e = engine::HandleTo(&editor), action] {
            if (LevelEditor* live = e.Get())
                action(*live);
        });
        return made;
    };
    auto row = [&](const char* name) -> engine::GridLayout& {
        engine::Entity& entity = scene.CreateEntity(name, &toolbar);
        entity.AddComponent<engine::RectTransform>();
        auto& grid = entity.AddComponent<engine::GridLayout>();
        grid.cellSize = kBarCell;
        grid.spacing = {kBarSpacing, kBarSpacing};
        grid.alignment = {0.5f, 0.5f};
        return grid;
    };
    engine::GridLayout& topRow = row("Top Row");
    topRow.cellSize = kWideCell;
    editor.undoButton = engine::HandleTo(
        &button(topRow.GetEntity(), "Undo Button", "Undo", [](LevelEditor& e) { e.Undo(); }));
    editor.redoButton = engine::HandleTo(
        &button(topRow.GetEntity(), "Redo Button", "Redo", [](LevelEditor& e) { e.Redo(); }));
    editor.saveButton = engine::HandleTo(
        &button(topRow.GetEntity(), "Save Button", "Save", [](LevelEditor& e) { e.Save(); }));
    // The size: a minus and a plus each side of the columns and of the rows.
    engine::GridLayout& sizeRow = row("Size Row");
    sizeRow.cellSize = kSizeCell;
    auto count = [&](const char* name) -> engine::UIText& {
        engine::UIText& text = AddLine(scene, sizeRow.GetEntity(), name, 44, ink);
        text.bold = true;
        return text;
    };
    button(sizeRow.GetEntity(), "Fewer Columns", "-", [](LevelEditor& e) { e.Resize(-1, 0); });
    editor.columnsText = engine::HandleTo(&count("Columns"));
    button(sizeRow.GetEntity(), "More Columns", "+", [](LevelEditor& e) { e.Resize(1, 0); });
    button(sizeRow.GetEntity(), "Fewer Rows", "-", [](LevelEditor& e) { e.Resize(0, -1); });
    editor.rowsText = engine::HandleTo(&count("Rows"));
    button(sizeRow.GetEntity(), "More Rows", "+", [](LevelEditor& e) { e.Resize(0, 1); });
    const float rowHeight = kBarCell.y + 2 * kBarSpacing;
    auto& topRect = *topRow.GetEntity().GetComponent<engine::RectTransform>();
    topRect.BandAlongTop(rowHeight);
    layout.Add(topRect, {{0, 1}, {1, 1}, {0, -rowHeight}, {0, 0}});
    auto& sizeRect = *sizeRow.GetEntity().GetComponent<engine::RectTransform>();
    sizeRect.BandAlongTop(rowHeight, rowHeight);
    layout.Add(sizeRect, {{0, 1}, {1, 1}, {0, -3 * rowHeight}, {0, -rowHeight}});

    // The board's room; turned, between the columns, over the verdict.
    engine::Entity& viewport = scene.CreateEntity("Board Viewport", &content);
    viewport.SetTag(FloorAreaCamera::playViewportTag);
    auto& viewportRect = viewport.AddComponent<engine::RectTransform>();
    viewportRect.Stretch(20, kLowerHeight + kPaletteHeight + 10, 20, kToolbarHeight + 10);
    layout.Add(viewportRect, RectPlacement::Stretched(kSideColumn + 20, kVerdictHeight + 10,
                                                      kSideColumn + 20, 20));

    // The verdict and the message line under the board.
    engine::Entity& verdictBand = scene.CreateEntity("Verdict Band", &content);
    auto& verdictRect = verdictBand.AddComponent<engine::RectTransform>();
    verdictRect.anchorMin = {0, 0};
    verdictRect.anchorMax = {1, 0};
    verdictRect.offsetMin = {0, kPaletteHeight + kPanelHeight};
    verdictRect.offsetMax = {0, kPaletteHeight + kPanelHeight + kVerdictHeight};
    layout.Add(verdictRect, {{0, 0}, {1, 0}, {kSideColumn, 0}, {-kSideColumn, kVerdictHeight}});
    engine::UIText& verdictWords = AddLine(scene, verdictBand, "Verdict", 44, ink);
    verdictWords.bold = true;
    verdictWords.GetEntity().GetComponent<engine::RectTransform>()->Stretch(30, kVerdictHeight / 2,
                                                                            30, 0);
    editor.verdictText = engine::HandleTo(&verdictWords);
    engine::UIText& message = AddLine(scene, verdictBand, "Message", 38, ink);
    message.GetEntity().GetComponent<engine::RectTransform>()->Stretch(30, 0, 30,
                                                                       kVerdictHeight / 2);
    editor.messageText = engine::HandleTo(&message);

    // The panel of the piece selected; turned, under the toolbar.
    engine::Entity& panel = scene.CreateEntity("Settings Panel", &content);
    auto& panelRect = panel.AddComponent<engine::RectTransform>();
    panelRect.anchorMin = {0, 0};
    panelRect.anchorMax = {1, 0};
    panelRect.offsetMin = {20, kPaletteHeight + 6};
    panelRect.offsetMax = {-20, kPaletteHeight + kPanelHeight - 6};
    layout.Add(panelRect, {{0, 0}, {0, 0}, {20, 2}, {kSideColumn - 20, kPanelHeightTurned}});
    AddUiPanel(panel, card, 36);
    engine::UIText& panelTitle = AddLine(scene, panel, "Piece", 40, ink);
    panelTitle.bold = true;
    panelTitle.GetEntity().GetComponent<engine::RectTransform>()->BandAlongTop(70, 6);
    editor.panelTitle = engine::HandleTo(&panelTitle);
    engine::Entity& lines = scene.CreateEntity("Settings", &panel);
    lines.AddComponent<engine::RectTransform>().Stretch(10, 6, 10, 74);
    auto& linesGrid = lines.AddComponent<engine::GridLayout>();
    linesGrid.cellSize = kSettingSize;
    linesGrid.spacing = {12, 12};
    linesGrid.alignment = {0.5f, 1};
    // Each line a tile: what it sets, small, over how it stands; a tap steps it on.
    for (int i = 0; i < LevelEditor::kSettingLines; ++i) {
        engine::Entity& line = scene.CreateEntity("Setting", &lines);
        line.AddComponent<engine::RectTransform>().Place({0, 1}, {0, 1}, {0, 0}, kSettingSize);
        AddUiPanel(line, engine::Color::White(), kSettingSize.y / 2);
        line.AddComponent<UIColorSetter>();
        auto& step = line.AddComponent<engine::UIButton>();
        step.Click.Subscribe([e = engine::HandleTo(&editor), i] {
            if (LevelEditor* live = e.Get())
                live->StepSetting(i);
        });
        editor.settingButtons.push_back(engine::HandleTo(&step));
        engine::UIText& label = AddLine(scene, line, "Label", 30, card);
        label.GetEntity().GetComponent<engine::RectTransform>()->Stretch(40, 72, 40, 8);
        engine::UIText& value = AddLine(scene, line, "Value", 48, card);
        value.bold = true;
        value.minFontSize = 34;
        value.GetEntity().GetComponent<engine::RectTransform>()->Stretch(40, 6, 40, 50);
        editor.settingLabels.push_back(engine::HandleTo(&label));
        editor.settingTexts.push_back(engine::HandleTo(&value));
    }
    // Turned, the columns are narrower: the bars wrap and the settings stand closer.
    layout.afterLayOut = [top = engine::HandleTo(&topRow), sizes = engine::HandleTo(&sizeRow),
                          settings = engine::HandleTo(&linesGrid)](bool turned) {
        if (engine::GridLayout* live = top.Get())
            live->cellSize = turned ? kWideCellTurned : kWideCell;
        if (engine::GridLayout* live = sizes.Get())
            live->cellSize = turned ? kSizeCellTurned : kSizeCell;
        if (engine::GridLayout* live = settings.Get())
            live->cellSize = turned ? kSettingSizeTurned : kSettingSize;
    };

    // The palette: a tile for each tool, the one in hand ringed.
    engine::Entity& palette = scene.CreateEntity("Palette", &content);
    auto& paletteRect = palette.AddComponent<engine::RectTransform>();
    paletteRect.anchorMin = {0, 0};
    paletteRect.anchorMax = {1, 0};
    paletteRect.offsetMin = {0, 0};
    paletteRect.offsetMax = {0, kPaletteHeight};
    layout.Add(paletteRect, {{1, 0}, {1, 1}, {-kSideColumn, 0}, {0, 0}});
    auto& grid = palette.AddComponent<engine::GridLayout>();
    grid.cellSize = kToolCell;
    grid.spacing = {6, 6};
    grid.alignment = {0.5f, 0.5f};
    for (std::size_t i = 0; i < editor.palette.size(); ++i) {
        const EditorTool& tool = editor.palette[i];
        engine::Entity& tile = scene.CreateEntity("Tool " + tool.caption, &palette);
        tile.AddComponent<engine::RectTransform>().Place({0, 1}, {0, 1}, {0, 0}, kToolCell);
        engine::Entity& ring = scene.CreateEntity("In Hand", &tile);
        ring.AddComponent<engine::RectTransform>().Stretch(-5, -5, -5, -5);
        AddUiPanel(ring, scheme.UIHighlight, 26).raycastTarget = false;
        editor.toolMarks.push_back(engine::HandleTo(ring.GetComponent<engine::UIImage>()));
        engine::Entity& face = scene.CreateEntity("Face", &tile);
        face.AddComponent<engine::RectTransform>().Stretch();
        AddUiPanel(face, card, 22);
        auto& pick = face.AddComponent<engine::UIButton>();
        pick.Click.Subscribe([e = engine::HandleTo(&editor), i] {
            if (LevelEditor* live = e.Get())
                live->SelectTool(static_cast<int>(i));
        });
        const auto [picture, wanted] = ToolIcon(tool, scheme);
        // Its own colour where that reads on the card, else as far towards the words as it
        // takes.
        const engine::Color colour = contrast::Legible(wanted, card, ink, kIconContrast);
        if (!picture.empty()) {
            engine::Entity& icon = scene.CreateEntity("Icon", &face);
            icon.AddComponent<engine::RectTransform>().Place({0.5f, 1}, {0.5f, 1}, {0, -8},
                                                             {64, 64});
            auto& image = icon.AddComponent<engine::UIImage>(picture, colour);
            image.preserveAspect = true;
            image.raycastTarget = false;
        }
        // Named apart from a menu button's caption: the tile is told by its icon first.
        engine::UIText& caption = AddLine(scene, face, "Name", 32, ink);
        caption.text = tool.caption;
        caption.bold = true;
        caption.minFontSize = 22;
        caption.GetEntity().GetComponent<engine::RectTransform>()->Stretch(
            6, 4, 6, picture.empty() ? 4 : 74);
    }

    // The board itself, drawn anew after each edit, with the faults the verdict finds on
    // its squares; the search behind the verdict runs on as the frames go.
    auto shown = std::make_shared<engine::Handle<engine::Entity>>();
    auto viewAssets = std::make_shared<GameAssets>(assets);
    auto verdict = std::make_shared<LiveVerdict>();
    auto judged = std::make_shared<std::optional<EditorDraft>>();
    editor.showBoard = [&scene, shown, viewAssets, verdict, judged](const EditorDraft& draft,
                                                                    int selected) {
        if (engine::Entity* old = shown->Get()) {
            old->SetActive(false);
            scene.Destroy(*old);
        }
        const LevelData level = LevelFromDraft(draft);
        if (*judged != draft) {
            verdict->Submit(level);
            *judged = draft;
        }
        std::vector<Square> faults;
        for (const BoardFault& fault : verdict->Current().faults) {
            if (fault.square)
                faults.push_back(*fault.square);
        }
        const auto& all = viewAssets->colorSchemeManager->colorSchemes;
        const ColorScheme& colours = all.at(static_cast<std::size_t>(draft.scheme));
        std::optional<Square> mark;
        if (selected >= 0)
            mark = Square{draft.ColumnOf(selected), draft.RowOf(selected)};
        engine::Entity& board = BuildEditorBoard(scene, level, colours, *viewAssets, mark, faults);
        *shown = engine::HandleTo(&board);
        if (engine::Entity* camera = scene.Find("Main Camera")) {
            if (auto* fit = camera->GetComponent<FloorAreaCamera>())
                fit->runOnce = false;
        }
    };
    editor.finishVerdict = [verdict] { verdict->Finish(); };
    editor.verdictLine = [verdict] {
        verdict->Update();
        return verdict->Current().Line();
    };
    editor.test = [verdict, e = engine::HandleTo(&editor), testAssets = viewAssets,
                   desk]() -> std::string {
        if (std::string refusal = FirstError(verdict->Current()); !refusal.empty())
            return refusal;
        LevelEditor* live = e.Get();
        if (!live)
            return "";
        RegisterTestLevel(live->GetEngine(), *testAssets, desk);
        live->GetEngine().LoadScene(kEditorTestBuildIndex);
        return "";
    };
    editor.save = [desk, verdict, viewAssets, schemeCount = static_cast<int>(schemes.size())]() {
        return SaveBoard(*desk, verdict->Current(), *viewAssets, schemeCount);
    };
}

}  // namespace glissade
