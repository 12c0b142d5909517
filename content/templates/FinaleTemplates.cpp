/*
 * Builds the last level's ending out of scene entities and a timeline. The timeline names its
 * tracks by string and the builder binds entities under the same four strings, so a track and its
 * binding have to be renamed together. Nothing here starts the player: it is handed back to the
 * caller, and once it runs, the timeline's last key activates the curtain's entity, which is built
 * inactive. The curtain and the player are linked at the end, when both exist.
 */
#include "content/templates/FinaleTemplates.h"

#include "core/Block.h"
#include "core/GameSounds.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/core/Entity.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "gadgets/FinalCurtain.h"
#include "menus/MainMenu.h"

namespace glissade {

namespace {

constexpr int kCutSceneCanvasOrder = 400;  // over the level's controls, under the dialog
constexpr float kCoverAlpha = 0.55f;

}  // namespace

// Clears only the alpha, so the pad keeps its own colour for the fade that brings it back. A pad
// without a sprite is just deactivated.
void HideUntilCurtain(engine::Entity& pad) {
    if (auto* sprite = pad.GetComponent<engine::SpriteRenderer>()) {
        engine::Color clear = sprite->GetColor();
        clear.a = 0;
        sprite->SetColor(clear);
    }
    pad.SetActive(false);
}

std::shared_ptr<const engine::Timeline> FinaleCutScene() {
    using engine::Ease;
    // Both the timeline's length and the time of the curtain's key, 0.2 s after the cover is clear
    // again at 6.2.
    constexpr double kCurtainTime = 6.4;
    auto timeline = std::make_shared<engine::Timeline>(kCurtainTime);
    timeline->AddCameraTrack("camera",
                             {{.time = 3.0, .sizeFactor = 1.12f, .ease = Ease::EaseInOut}});
    // Two keys with the same alpha hold the dimming level from 1.4 to 5.4 s, between the fade in
    // and the fade out.
    timeline->AddAlphaTrack("cover", {{.time = 0.4, .alpha = 0, .ease = Ease::Linear},
                                      {.time = 1.4, .alpha = kCoverAlpha, .ease = Ease::EaseOut},
                                      {.time = 5.4, .alpha = kCoverAlpha, .ease = Ease::Linear},
                                      {.time = 6.2, .alpha = 0, .ease = Ease::EaseInOut}});
    // Both lines are shown by one text component, so their times must not overlap: the first ends
    // at 1.0 + 0.6 + 1.5 + 0.5 = 3.6 s, just before the second begins at 3.7, and that one ends at
    // 6.0, before the cover has cleared.
    timeline->AddTextTrack("line", {{.time = 1.0,
                                     .text = "Every piece is in place.",
                                     .fadeIn = 0.6,
                                     .hold = 1.5,
                                     .fadeOut = 0.5},
                                    {.time = 3.7,
                                     .text = "Thank you for playing.",
                                     .fadeIn = 0.6,
                                     .hold = 1.2,
                                     .fadeOut = 0.5}});
    timeline->AddSoundTrack({{.time = 0.2, .clip = sounds::CompletionSound(4), .volume = 1},
                             {.time = 3.7, .clip = sounds::CompletionSound(3), .volume = 0.6f}});
    timeline->AddActivationTrack("curtain", {{.time = kCurtainTime, .active = true}});
    return timeline;
}

engine::TimelinePlayer& AddFinale(engine::Scene& scene, Block* playerBlock,
                                  const ColorScheme& scheme, const GameAssets& assets) {
    engine::Entity& canvas = scene.CreateEntity("Cut Scene Canvas");
    canvas.AddComponent<engine::Canvas>().sortingOrder = kCutSceneCanvasOrder;
    engine::Entity& cover = scene.CreateEntity("Cover", &canvas);
    cover.AddComponent<engine::RectTransform>().Stretch();
    engine::Color dim = engine::Lerp(scheme.wall, engine::Color{0, 0, 0, 1}, 0.45f);
    // Starts clear, because the cover track raises the alpha; until the cut scene runs, the level
    // stays undimmed.
    dim.a = 0;
    // The player can still leave under it.
    cover.AddComponent<engine::UIImage>("transition-shade", dim).raycastTarget = false;
    engine::Entity& lineEntity = scene.CreateEntity("Line", &canvas);
    auto& lineRect = lineEntity.AddComponent<engine::RectTransform>();
    lineRect.anchorMin = {0, 0.69f};
    lineRect.anchorMax = {1, 0.79f};
    lineRect.offsetMin = {70, 0};
    lineRect.offsetMax = {-70, 0};
    auto& line = lineEntity.AddComponent<engine::UIText>("", 88);
    line.bold = true;
    line.color = engine::Lerp(scheme.floor, engine::Color::White(), 0.6f);
    // Clear at first like the cover: the text track's fades bring the line in.
    line.color.a = 0;
    // Read over the board too, where a small screen puts the line on the walls.
    line.outline.color = engine::Lerp(scheme.wall, engine::Color{0, 0, 0, 1}, 0.6f);
    line.outline.width = 5;
    line.autoSize = true;
    line.minFontSize = 40;
    line.maxFontSize = 88;

    engine::Entity& curtainEntity = scene.CreateEntity("Final Curtain");
    auto& curtain = curtainEntity.AddComponent<FinalCurtain>();
    auto& menu = curtainEntity.AddComponent<MainMenu>();
    menu.session = assets.session;
    menu.links = assets.makerLinks;
    curtainEntity.SetActive(false);

    engine::Entity& playerEntity = scene.CreateEntity("Cut Scene Player");
    auto& player = playerEntity.AddComponent<engine::TimelinePlayer>();
    player.timeline = FinaleCutScene();
    player.Bind("camera", scene.Find("Main Camera"));
    player.Bind("cover", &cover);
    player.Bind("line", &lineEntity);
    player.Bind("curtain", &curtainEntity);

    curtain.DraggableBlock = engine::HandleTo(playerBlock);
    curtain.cutScenePlayer = engine::HandleTo(&player);
    return player;
}

}  // namespace glissade
