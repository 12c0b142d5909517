#include "content/templates/LevelControlsTemplate.h"

#include "content/pictures/PictureFactory.h"
#include "content/templates/UiPanel.h"
#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/LevelControls.h"
#include "menus/AndroidBackButton.h"
#include "theme/UIColorSetter.h"
#include "theme/UIFloorColorSetter.h"

namespace glissade {

namespace {

// Canvas units: the canvas matches a 1080 x 1920 phone screen.
constexpr float kReferenceHeight = 1920;
constexpr float kButtonHeight = 132;
constexpr float kButtonWidth = 280;
constexpr float kButtonGap = 36;
constexpr float kSideMargin = 0.04f * 1080;

// A pill in the interface colour with its caption in the floor colour, both from the
// scene's scheme.
engine::UIButton& Button(engine::Scene& scene, engine::Entity& band, const char* name,
                         const char* label, float x) {
    engine::Entity& entity = scene.CreateEntity(name, &band);
    entity.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0},
                                                       {kButtonWidth, kButtonHeight});
    AddUiPanel(entity, engine::Color::White(), kButtonHeight / 2);  // a pill
    entity.AddComponent<UIColorSetter>();
    auto& button = entity.AddComponent<engine::UIButton>();
    engine::Entity& text = scene.CreateEntity("Label", &entity);
    text.AddComponent<engine::RectTransform>().Stretch(20, 8, 20, 8);
    auto& caption = text.AddComponent<engine::UIText>(label, 54);
    caption.bold = true;
    text.AddComponent<UIFloorColorSetter>();
    return button;
}

}  // namespace

void AddLevelControls(engine::Scene& scene, const ColorScheme& scheme) {
    engine::Entity& root = scene.CreateEntity("Level Canvas");
    root.AddComponent<engine::Canvas>();
    engine::Entity& safe = scene.CreateEntity("Safe Area", &root);
    safe.AddComponent<engine::RectTransform>().Stretch();
    safe.AddComponent<engine::SafeArea>();

    engine::Entity& top = scene.CreateEntity("Top Band", &safe);
    top.AddComponent<engine::RectTransform>().BandAlongTop(kTopBandFraction * kReferenceHeight);
    engine::Entity& titleEntity = scene.CreateEntity("Title", &top);
    auto& titleRect = titleEntity.AddComponent<engine::RectTransform>();
    titleRect.anchorMin = {0, 0.4f};
    titleRect.anchorMax = {1, 1};
    titleRect.offsetMin = {60, 0};
    titleRect.offsetMax = {-60, -24};
    auto& title = titleEntity.AddComponent<engine::UIText>("", 96);
    title.bold = true;
    titleEntity.AddComponent<UIColorSetter>();
    title.autoSize = true;
    title.minFontSize = 48;
    title.maxFontSize = 96;

    engine::Entity& counterEntity = scene.CreateEntity("Move Counter", &top);
    auto& counterRect = counterEntity.AddComponent<engine::RectTransform>();
    counterRect.anchorMin = {0, 0};
    counterRect.anchorMax = {1, 0.4f};
    counterRect.offsetMin = {60, 8};
    counterRect.offsetMax = {-60, 0};
    auto& counter = counterEntity.AddComponent<engine::UIText>("0 moves", 52);
    // Quieter than the title: a blend no setter gives.
    counter.color = engine::Lerp(scheme.UI, scheme.floor, 0.3f);

    engine::Entity& bottom = scene.CreateEntity("Bottom Band", &safe);
    bottom.AddComponent<engine::RectTransform>().BandAlongBottom(kBottomBandFraction *
                                                                 kReferenceHeight);

    // The board's room: between the bands, inside the safe area, with a margin at the sides.
    engine::Entity& viewport = scene.CreateEntity("Play Viewport", &safe);
    viewport.SetTag("Play Viewport");
    viewport.AddComponent<engine::RectTransform>().Stretch(
        kSideMargin, kBottomBandFraction * kReferenceHeight, kSideMargin,
        kTopBandFraction * kReferenceHeight);
    const float step = kButtonWidth + kButtonGap;
    auto& back = Button(scene, bottom, "Back Button", "Back", -step);
    back.GetEntity().AddComponent<AndroidBackButton>();
    auto& restart = Button(scene, bottom, "Restart Button", "Restart", 0);
    auto& undo = Button(scene, bottom, "Undo Button", "Undo", step);

    auto& controls = root.AddComponent<LevelControls>();
    controls.title = engine::HandleTo(&title);
    controls.moveCounter = engine::HandleTo(&counter);
    controls.backButton = engine::HandleTo(&back);
    controls.restartButton = engine::HandleTo(&restart);
    controls.undoButton = engine::HandleTo(&undo);
}

}  // namespace glissade
