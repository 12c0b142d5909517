#include "content/screens/HomeScreen.h"

#include "content/pictures/BadgePictures.h"
#include "content/pictures/PictureFactory.h"
#include "content/screens/PlayTiles.h"
#include "content/templates/MenuScreenTemplate.h"
#include "content/templates/ProgressDisplayTemplates.h"
#include "content/templates/UiPanel.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/SceneManager.h"
#include "menus/AndroidQuit.h"
#include "menus/CellResize.h"
#include "menus/MainMenu.h"
#include "menus/SceneMenuFull.h"
#include "menus/SceneMenuIcon.h"
#include "menus/TurnedLayout.h"
#include "menus/UnlockProgressLevelMenu.h"
#include "theme/UIColorSetter.h"
#include "theme/UIFloorColorSetter.h"
#include "theme/UIHighlightColorSetter.h"

namespace glissade {

namespace {

// The header: the game's name, the ways to the other screens and the gadget progress in
// its top band, Continue under them. Turned, a column at the left of that width.
constexpr float kHeaderTopHeight = 370;
constexpr float kContinueHeight = kMenuButtonMinHeight;
// The daily puzzle's and the endless run's tiles, between the top band and Continue.
constexpr float kPlayRowHeight = 150;
constexpr float kHeaderHeight = kHeaderTopHeight + kPlayRowHeight + kContinueHeight + 30;
// Upright, the second row of the top band: Progress, the unlock line and Settings.
constexpr float kHeaderRowY = kHeaderTopHeight / 2 - 223;
constexpr float kHeaderColumnWidth = 640;
constexpr engine::Vec2 kHeaderButtonSize{300, kMenuButtonMinHeight};
constexpr float kTilePadding = 12;

// One tile: a card with the preview at the top, the title under it and the gadget icons
// along the bottom; a star in the corner once solved, a veil and "Locked" while locked.
engine::Template TileTemplate(const ColorScheme& menu, std::shared_ptr<GameSession> session) {
    return [menu, session](engine::Entity& root) {
        engine::Scene& scene = root.GetScene();
        auto& rect = root.AddComponent<engine::RectTransform>();
        rect.Place({0, 1}, {0, 1}, {0, 0}, {300, 700});
        engine::UIImage& card =
            AddUiPanel(root, engine::Lerp(menu.floor, engine::Color::White(), 0.6f), 28);
        auto& button = root.AddComponent<engine::UIButton>();
        auto& icon = root.AddComponent<SceneMenuIcon>();
        icon.Card = engine::HandleTo(&card);
        icon.ParentRectTransform = engine::HandleTo(&rect);
        icon.session = session;
        icon.PreviewImageLocked = "locked-preview";

        engine::Entity& preview = scene.CreateEntity("Preview", &root);
        preview.AddComponent<engine::RectTransform>().Stretch(
            kTilePadding, SceneMenuFull::titleHeight + SceneMenuFull::gadgetRowHeight, kTilePadding,
            kTilePadding);
        auto& picture = preview.AddComponent<engine::UIImage>("");
        picture.preserveAspect = true;
        picture.raycastTarget = false;
        icon.PreviewImage = engine::HandleTo(&picture);

        engine::Entity& title = scene.CreateEntity("Title", &root);
        auto& titleRect = title.AddComponent<engine::RectTransform>();
        titleRect.anchorMin = {0, 0};
        titleRect.anchorMax = {1, 0};
        titleRect.offsetMin = {kTilePadding, SceneMenuFull::gadgetRowHeight};
        titleRect.offsetMax = {-kTilePadding,
                               SceneMenuFull::gadgetRowHeight + SceneMenuFull::titleHeight};
        auto& words = title.AddComponent<engine::UIText>("", 44);
        words.bold = true;
        words.wrap = true;
        words.autoSize = true;
        words.minFontSize = 26;
        words.maxFontSize = 44;
        icon.Title = engine::HandleTo(&words);

        // The gadget icons: a centred row of squares a fifth of the tile wide, whatever
        // width the grid gives the tile.
        engine::Entity& gadgets = scene.CreateEntity("Gadgets", &root);
        auto& gadgetRow = gadgets.AddComponent<engine::RectTransform>();
        gadgetRow.anchorMin = {0, 0};
        gadgetRow.anchorMax = {1, 0};
        gadgetRow.offsetMin = {0, 0};
        gadgetRow.offsetMax = {0, SceneMenuFull::gadgetRowHeight};
        auto& gadgetGrid = gadgets.AddComponent<engine::GridLayout>();
        gadgetGrid.constraint = engine::GridConstraint::FixedColumnCount;
        gadgetGrid.constraintCount = SceneMenuIcon::kGadgetColumns;
        gadgetGrid.alignment = {0.5f, 0.5f};
        gadgets.AddComponent<CellResize>().gridToResize = engine::HandleTo(&gadgetGrid);
        icon.GadgetView = engine::HandleTo(&gadgets);
        icon.GadgetPrefab = [](engine::Entity& e) {
            e.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                          {60, 60});
            auto& image = e.AddComponent<engine::UIImage>("");
            image.preserveAspect = true;
            image.raycastTarget = false;
        };

        engine::Entity& badge = scene.CreateEntity("Badge", &root);
        badge.AddComponent<engine::RectTransform>().Place({1, 1}, {1, 1}, {-6, -6}, {72, 72});
        auto& badgeImage = badge.AddComponent<engine::UIImage>("");
        badgeImage.raycastTarget = false;
        badgeImage.SetEnabled(false);
        icon.BadgeImages.push_back(engine::HandleTo(&badgeImage));

        // A solved level's best, on a pill at the foot of the preview, and the par mark at
        // the pill's end when the best is at par.
        engine::Entity& best = scene.CreateEntity("Best", &root);
        best.AddComponent<engine::RectTransform>().Place(
            {0.5f, 0}, {0.5f, 0.5f},
            {0, SceneMenuFull::gadgetRowHeight + SceneMenuFull::titleHeight + 44}, {190, 64});
        engine::UIImage& bestPanel = AddUiPanel(best, engine::Color::White(), 32);
        bestPanel.raycastTarget = false;
        engine::Entity& bestCaption = scene.CreateEntity("Caption", &best);
        bestCaption.AddComponent<engine::RectTransform>().Stretch(10, 2, 10, 2);
        auto& bestWords = bestCaption.AddComponent<engine::UIText>("", 36);
        bestWords.bold = true;
        bestWords.autoSize = true;
        bestWords.minFontSize = 24;
        bestWords.maxFontSize = 36;
        engine::Entity& parMark = scene.CreateEntity("Par Mark", &best);
        parMark.AddComponent<engine::RectTransform>().Place({1, 0.5f}, {0.5f, 0.5f}, {24, 0},
                                                            {80, 80});
        auto& parImage = parMark.AddComponent<engine::UIImage>(kParMarkPicture);
        parImage.raycastTarget = false;
        best.SetActive(false);
        icon.BestPanel = engine::HandleTo(&bestPanel);
        icon.BestText = engine::HandleTo(&bestWords);
        icon.ParMark = engine::HandleTo(&parImage);

        engine::Entity& locked = scene.CreateEntity("Locked", &root);
        // Where the title would be: a locked level's stays hidden.
        locked.AddComponent<engine::RectTransform>().Place(
            {0.5f, 0}, {0.5f, 0.5f},
            {0, SceneMenuFull::gadgetRowHeight + SceneMenuFull::titleHeight / 2}, {190, 76});
        AddUiPanel(locked, engine::Color{menu.UI.r, menu.UI.g, menu.UI.b, 0.85f}, 38)
            .raycastTarget = false;
        engine::Entity& lockedText = scene.CreateEntity("Caption", &locked);
        lockedText.AddComponent<engine::RectTransform>().Stretch(8, 4, 8, 4);
        auto& lockedWords = lockedText.AddComponent<engine::UIText>("Locked", 36);
        lockedWords.bold = true;
        lockedText.AddComponent<UIFloorColorSetter>();
        icon.LockedView = engine::HandleTo(&locked);

        engine::Entity& completed = scene.CreateEntity("Completed", &root);
        completed.AddComponent<engine::RectTransform>().Place({0, 1}, {0.5f, 0.5f}, {22, -22},
                                                              {86, 86});
        auto& star = completed.AddComponent<engine::UIImage>("star");
        star.raycastTarget = false;
        icon.CompletedView = engine::HandleTo(&completed);

        button.Click.Subscribe([i = engine::HandleTo(&icon)] {
            if (SceneMenuIcon* live = i.Get())
                live->LoadScene();
        });
    };
}

// Under the last stage: the player's own levels, and the editor to make more.
engine::Template MyLevelsSectionTemplate(engine::Handle<MainMenu> menu) {
    return [menu](engine::Entity& root) {
        engine::Scene& scene = root.GetScene();
        auto& rect = root.AddComponent<engine::RectTransform>();
        rect.Place({0, 1}, {0.5f, 1}, {0, 0}, {900, SceneMenuFull::endSectionHeight});
        engine::Entity& title = scene.CreateEntity("Section Title", &root);
        title.AddComponent<engine::RectTransform>().BandAlongTop(110);
        auto& text = title.AddComponent<engine::UIText>("My Levels", 76);
        text.bold = true;
        title.AddComponent<UIColorSetter>();
        const engine::Vec2 size{400, kMenuButtonMinHeight};
        engine::Entity& buttons = scene.CreateEntity("Buttons", &root);
        buttons.AddComponent<engine::RectTransform>().BandAlongTop(160, 130);
        AddMenuButton(scene, buttons, "My Levels Button", "My levels", {-220, 0}, size)
            .Click.Subscribe([menu] {
                if (MainMenu* live = menu.Get())
                    live->GoToMyLevels();
            });
        AddMenuButton(scene, buttons, "Make Level Button", "Make one", {220, 0}, size)
            .Click.Subscribe([menu] {
                if (MainMenu* live = menu.Get())
                    live->GoToEditor();
            });
    };
}

// Anchored to its parent's top left but pivoted at its own top centre, so its x position is the
// middle of the title: at x = 500 the 900 units run from 50 to 950. The text starts empty.
engine::Template StageTitleTemplate() {
    return [](engine::Entity& root) {
        root.AddComponent<engine::RectTransform>().Place({0, 1}, {0.5f, 1}, {0, 0}, {900, 110});
        auto& text = root.AddComponent<engine::UIText>("", 76);
        text.bold = true;
    };
}

// Pivoted at its top right corner, unlike the stage title, so its x position is the right edge: at
// x = 1000 the label runs from 720 to 1000. The star is fixed to that same edge, halfway up.
engine::Template StageProgressTemplate() {
    return [](engine::Entity& root) {
        root.AddComponent<engine::RectTransform>().Place({0, 1}, {1, 1}, {0, 0}, {280, 110});
        auto& text = root.AddComponent<engine::UIText>("", 56);
        text.bold = true;
        text.alignment = engine::TextAlignment::Right;
        engine::Entity& mark = root.GetScene().CreateEntity("Mark", &root);
        mark.AddComponent<engine::RectTransform>().Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {96, 96});
        mark.AddComponent<engine::UIImage>("star").raycastTarget = false;
    };
}

}  // namespace

void BuildHomeScreen(engine::Scene& scene, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    MenuScreen screen = AddMenuScreen(scene, assets, nullptr);
    const ColorScheme& scheme = *screen.scheme;
    screen.canvas->AddComponent<AndroidQuit>();

    // The level controller's scene-independent ways: a level loads through the transition,
    // and the statistics go out as the screen opens.
    auto& controller = screen.canvas->AddComponent<SceneManager>();
    controller.session = assets.session;
    controller.reportSender = assets.reportSender;
    controller.colorSchemeManager = assets.colorSchemeManager;

    TurnedLayout& layout = *screen.layout;
    const engine::Vec2 middle{0.5f, 0.5f};
    engine::Entity& headerBand = scene.CreateEntity("Header", screen.content);
    auto& headerRect = headerBand.AddComponent<engine::RectTransform>();
    headerRect.BandAlongTop(kHeaderHeight);
    // Turned, the header is a column at the left and the grid takes the height beside it.
    layout.Add(headerRect, {{0, 0}, {0, 1}, {0, 0}, {kHeaderColumnWidth, 0}});
    engine::Entity& header = scene.CreateEntity("Header Top", &headerBand);
    auto& headerTopRect = header.AddComponent<engine::RectTransform>();
    headerTopRect.BandAlongTop(kHeaderTopHeight);
    layout.Add(headerTopRect, RectPlacement::Stretched(0, 0, 0, 0));
    engine::Entity& name = scene.CreateEntity("Game Title", &header);
    auto& nameRect = name.AddComponent<engine::RectTransform>();
    nameRect.Stretch(40, kHeaderTopHeight - 150, 40, 20);
    layout.Add(nameRect, RectPlacement::At(middle, middle, {0, 300}, {600, 150}));
    // A tap on the name scrolls the grid back to its top, as a phone's title bar does.
    name.AddComponent<engine::UIImage>("", engine::Color::Clear());
    auto& toTop = name.AddComponent<engine::UIButton>();
    // The words on a child of their own, so that their colour setter leaves the clear hit
    // area clear.
    engine::Entity& nameWords = scene.CreateEntity("Name", &name);
    nameWords.AddComponent<engine::RectTransform>().Stretch();
    auto& nameText = nameWords.AddComponent<engine::UIText>("Glissade", 110);
    nameText.bold = true;
    nameText.autoSize = true;
    nameText.minFontSize = 60;
    nameText.maxFontSize = 110;
    nameWords.AddComponent<UIColorSetter>();

    // The next gadget and the stars towards it under the game's name, and what they mean
    // under them.
    UnlockProgressLevelMenu& unlock =
        AddUnlockProgressLevelMenu(scene, header, assets.session, {0, kHeaderRowY}, {300, 80}, 960);
    layout.Add(*unlock.GetEntity().GetComponent<engine::RectTransform>(),
               RectPlacement::At(middle, middle, {0, 180}, {300, 80}));
    if (engine::Entity* caption = unlock.GetEntity().FindChild("Caption")) {
        auto& captionRect = *caption->GetComponent<engine::RectTransform>();
        // Upright a little apart from the row of buttons; turned, on two lines.
        layout.Add(
            captionRect, RectPlacement::At({0.5f, 0}, {0.5f, 1}, {0, -18}, {960, 80}),
            RectPlacement::At({0.5f, 0}, {0.5f, 1}, {0, -4}, {kHeaderColumnWidth - 40, 136}));
    }

    // Progress and Settings at the sides of the unlock line; turned, side by side at the
    // foot of the column.
    const float buttonsY = kHeaderRowY;
    engine::Entity& settingsHolder = scene.CreateEntity("Settings", &header);
    auto& settingsRect = settingsHolder.AddComponent<engine::RectTransform>();
    settingsRect.Place({1, 0.5f}, {1, 0.5f}, {-36, buttonsY}, kHeaderButtonSize);
    layout.Add(settingsRect, RectPlacement::At(middle, middle, {kHeaderButtonSize.x / 2 + 10, -240},
                                               kHeaderButtonSize));
    auto& settings = AddMenuButton(scene, settingsHolder, "Settings Button", "Settings", {0, 0},
                                   kHeaderButtonSize);
    engine::Entity& progressHolder = scene.CreateEntity("Progress", &header);
    auto& progressRect = progressHolder.AddComponent<engine::RectTransform>();
    progressRect.Place({0, 0.5f}, {0, 0.5f}, {36, buttonsY}, kHeaderButtonSize);
    layout.Add(progressRect,
               RectPlacement::At(middle, middle, {-kHeaderButtonSize.x / 2 - 10, -240},
                                 kHeaderButtonSize));
    auto& progress = AddMenuButton(scene, progressHolder, "Progress Button", "Progress", {0, 0},
                                   kHeaderButtonSize);

    // Create, the level editor: at the top right, beside the game's name and narrower than
    // the buttons, to leave the name room; turned, beside Continue.
    const engine::Vec2 createSize{250, kHeaderButtonSize.y};
    engine::Entity& createHolder = scene.CreateEntity("Create", &header);
    auto& createRect = createHolder.AddComponent<engine::RectTransform>();
    createRect.Place({1, 1}, {1, 1}, {-36, -36}, createSize);
    layout.Add(createRect,
               RectPlacement::At(middle, middle, {175, -80}, {270, kHeaderButtonSize.y}));
    auto& create =
        AddMenuButton(scene, createHolder, "Create Button", "Create", {0, 0}, createSize);
    layout.Add(*create.GetEntity().GetComponent<engine::RectTransform>(),
               RectPlacement::At(middle, middle, {0, 0}, {270, kHeaderButtonSize.y}));
    create.Click.Subscribe([menu = engine::HandleTo(screen.mainMenu)] {
        if (MainMenu* live = menu.Get())
            live->GoToEditor();
    });
    // The day's puzzle and the endless run; turned, under the buttons at the column's foot.
    engine::Entity& playRow = scene.CreateEntity("Daily And Endless", &headerBand);
    auto& playRowRect = playRow.AddComponent<engine::RectTransform>();
    playRowRect.Place({0.5f, 1}, {0.5f, 1}, {0, -kHeaderTopHeight}, {1000, kPlayRowHeight - 20});
    layout.Add(playRowRect, RectPlacement::At(middle, middle, {0, -400},
                                              {kHeaderColumnWidth - 20, kPlayRowHeight - 20}));
    AddPlayTiles(scene, playRow, assets, scheme, controller);

    // Continue: the next level to solve, in the highlight, the way on.
    const engine::Vec2 continueSize{560, kContinueHeight};
    engine::Entity& continueHolder = scene.CreateEntity("Continue", &headerBand);
    auto& continueRect = continueHolder.AddComponent<engine::RectTransform>();
    continueRect.Place({0.5f, 0}, {0.5f, 0}, {0, 10}, continueSize);
    // Turned, it shares its row with Create.
    layout.Add(continueRect, RectPlacement::At(middle, middle, {-140, -80}, {340, continueSize.y}));
    auto& continueButton =
        AddMenuButton(scene, continueHolder, "Continue Button", "Continue", {0, 0}, continueSize,
                      engine::Color::White(), engine::Color::White());
    layout.Add(*continueButton.GetEntity().GetComponent<engine::RectTransform>(),
               RectPlacement::At(middle, middle, {0, 0}, {340, continueSize.y}));
    continueButton.GetEntity().AddComponent<UIHighlightColorSetter>();
    continueButton.GetEntity().FindChild("Caption")->AddComponent<UIColorSetter>();

    engine::Entity& list = scene.CreateEntity("Level Grid", screen.content);
    auto& listRect = list.AddComponent<engine::RectTransform>();
    listRect.Stretch(0, 0, 0, kHeaderHeight);
    layout.Add(listRect, RectPlacement::Stretched(kHeaderColumnWidth, 0, 0, 0));
    auto& view = list.AddComponent<engine::ScrollRect>();
    view.barColor = engine::Color{scheme.UI.r, scheme.UI.g, scheme.UI.b, 0.6f};
    view.cullMargin = 20;
    engine::Entity& content = scene.CreateEntity("Content", &list);
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    contentRect.BandAlongTop(100);  // the grid gives it its height
    contentRect.pivot = {0, 1};
    view.content = engine::HandleTo(&contentRect);

    auto& grid = list.AddComponent<SceneMenuFull>();
    grid.ScreenCanvas = engine::HandleTo(screen.canvas->GetComponent<engine::Canvas>());
    grid.Content = engine::HandleTo(&content);
    grid.SceneMenuIconPrefab = TileTemplate(scheme, assets.session);
    grid.StageTitleLabelPrefab = StageTitleTemplate();
    grid.StageProgressLabelPrefab = StageProgressTemplate();
    grid.EndSectionPrefab = MyLevelsSectionTemplate(engine::HandleTo(screen.mainMenu));
    grid.ScrollRect = engine::HandleTo(&view);
    grid.MainMenu = engine::HandleTo(screen.mainMenu);
    grid.session = assets.session;
    grid.SceneManager = engine::HandleTo(&controller);
    grid.ColorSchemeManager = assets.colorSchemeManager;

    toTop.Click.Subscribe([g = engine::HandleTo(&grid)] {
        if (SceneMenuFull* live = g.Get())
            live->ScrollToTop();
    });
    settings.Click.Subscribe([g = engine::HandleTo(&grid)] {
        if (SceneMenuFull* live = g.Get())
            live->GoToSettingsMenu();
    });
    continueButton.Click.Subscribe([g = engine::HandleTo(&grid)] {
        if (SceneMenuFull* live = g.Get())
            live->Continue();
    });
    progress.Click.Subscribe([g = engine::HandleTo(&grid)] {
        if (SceneMenuFull* live = g.Get())
            live->GoToProgressScreen();
    });
}

}  // namespace glissade
