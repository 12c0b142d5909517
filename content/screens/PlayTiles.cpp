#include "content/screens/PlayTiles.h"

#include "content/GenerationPump.h"
#include "content/screens/DailyTile.h"
#include "content/screens/EndlessTile.h"
#include "content/templates/UiPanel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/SceneManager.h"
#include "theme/ColorContrast.h"
#include "theme/UIFloorColorSetter.h"

namespace glissade {

namespace {

constexpr float kPadding = 22;

engine::UIText& AddLine(engine::Scene& scene, engine::Entity& card, const char* name, float fromTop,
                        float height, float size, bool bold, float rightGap) {
    engine::Entity& line = scene.CreateEntity(name, &card);
    auto& rect = line.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.offsetMin = {kPadding, -fromTop - height};
    rect.offsetMax = {-kPadding - rightGap, -fromTop};
    auto& text = line.AddComponent<engine::UIText>("", size);
    text.bold = bold;
    text.alignment = engine::TextAlignment::Left;
    text.autoSize = true;
    text.minFontSize = 22;
    text.maxFontSize = size;
    line.AddComponent<UIFloorColorSetter>();
    return text;
}

// A card over the share of the row from `from` to `to`, so that the row may be as wide as
// the screen gives it.
engine::Entity& AddCard(engine::Scene& scene, engine::Entity& row, const char* name,
                        const ColorScheme& menu, float from, float to) {
    engine::Entity& card = scene.CreateEntity(name, &row);
    auto& rect = card.AddComponent<engine::RectTransform>();
    rect.anchorMin = {from, 0};
    rect.anchorMax = {to, 1};
    rect.offsetMin = {0, 0};
    rect.offsetMax = {0, 0};
    // In the interface's colour with the words in the floor's, as the menu's buttons are:
    // these are ways into a level, not levels.
    AddUiPanel(card, menu.UI, 28);
    card.AddComponent<engine::UIButton>();
    return card;
}

}  // namespace

void AddPlayTiles(engine::Scene& scene, engine::Entity& row, const GameAssets& assets,
                  const ColorScheme& menu, SceneManager& controller) {
    if (!assets.generatedLevels)
        return;
    row.AddComponent<GenerationPump>().levels = assets.generatedLevels;

    // The day's puzzle, the wider card: its name and date, then how it stands; the day's
    // gadget at the right, and the star in the corner once solved.
    constexpr float kIconSide = 84;
    engine::Entity& daily = AddCard(scene, row, "Daily Tile", menu, 0, 0.58f);
    auto& dailyTile = daily.AddComponent<DailyTile>();
    dailyTile.session = assets.session;
    dailyTile.levels = assets.generatedLevels;
    dailyTile.SceneManager = engine::HandleTo(&controller);
    // The name with the date, and how the day stands under them.
    constexpr float kIconGap = kIconSide + 40;
    dailyTile.DateText =
        engine::HandleTo(&AddLine(scene, daily, "Title", 10, 60, 46, true, kIconGap));
    dailyTile.StatusText =
        engine::HandleTo(&AddLine(scene, daily, "Status", 72, 50, 36, true, kIconGap + 60));
    // The gadget's icon on a disc of the level tiles' colour, where it is drawn to be seen.
    engine::Entity& disc = scene.CreateEntity("Gadget Disc", &daily);
    disc.AddComponent<engine::RectTransform>().Place({1, 0.5f}, {1, 0.5f}, {-kPadding + 8, -8},
                                                     {kIconSide + 16, kIconSide + 16});
    AddUiPanel(disc, LevelBackdrop(menu), (kIconSide + 16) / 2).raycastTarget = false;
    engine::Entity& icon = scene.CreateEntity("Gadget", &disc);
    icon.AddComponent<engine::RectTransform>().Stretch(8, 8, 8, 8);
    auto& iconImage = icon.AddComponent<engine::UIImage>("");
    iconImage.preserveAspect = true;
    iconImage.raycastTarget = false;
    iconImage.SetEnabled(false);
    // Tinted as the level tiles' gadgets are: the block colour, as far towards the
    // interface's as it needs to stand out on the disc.
    iconImage.color = contrast::Legible(menu.block, LevelBackdrop(menu), menu.UI, 3.0f);
    dailyTile.GadgetIcon = engine::HandleTo(&iconImage);
    // The star of a solved day, at the end of its line, beside the gadget.
    engine::Entity& star = scene.CreateEntity("Star", &daily);
    star.AddComponent<engine::RectTransform>().Place({1, 0}, {1, 0}, {-kIconGap + 4, 10}, {60, 60});
    auto& starImage = star.AddComponent<engine::UIImage>("star");
    starImage.raycastTarget = false;
    starImage.color = contrast::Legible(menu.UIHighlight, menu.UI, menu.floor, 3.0f);
    starImage.SetEnabled(false);
    dailyTile.Star = engine::HandleTo(&starImage);
    daily.GetComponent<engine::UIButton>()->Click.Subscribe([t = engine::HandleTo(&dailyTile)] {
        if (DailyTile* live = t.Get())
            live->Tapped();
    });

    // The endless run: its name and the best run, or when it opens.
    engine::Entity& endless = AddCard(scene, row, "Endless Tile", menu, 0.6f, 1);
    auto& endlessTile = endless.AddComponent<EndlessTile>();
    endlessTile.session = assets.session;
    endlessTile.levels = assets.generatedLevels;
    endlessTile.SceneManager = engine::HandleTo(&controller);
    AddLine(scene, endless, "Title", 10, 60, 46, true, 0).text = "Endless";
    engine::UIText& status = AddLine(scene, endless, "Status", 74, 48, 36, true, 0);
    endlessTile.StatusText = engine::HandleTo(&status);
    endless.GetComponent<engine::UIButton>()->Click.Subscribe([t = engine::HandleTo(&endlessTile)] {
        if (EndlessTile* live = t.Get())
            live->Tapped();
    });
}

}  // namespace glissade
