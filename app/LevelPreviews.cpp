#include "app/LevelPreviews.h"

#include "content/LevelSceneBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenRect.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace glissade {

namespace {
// Room around the board in a preview, as a fraction of the picture.
constexpr float kPreviewMargin = 0.03f;
}  // namespace

std::string LevelPreviewName(const std::string& levelName) {
    return "preview-" + levelName;  // as the catalogue names a level's preview
}

std::string AddLevelPreview(platform::SdlFrontEnd& frontEnd, engine::PictureRegistry& pictures,
                            const GameAssets& assets, const LevelData& level, int size) {
    const std::string name = LevelPreviewName(level.reference.levelName);
    if (pictures.Find(name))
        return name;
    // A level that is only looked at: nothing of it is counted, recorded or sent.
    GameAssets still = assets;
    still.session.reset();
    still.reportSender.reset();
    still.levelRecorder.reset();
    engine::Engine preview;
    preview.Input().screenWidth = size;
    preview.Input().screenHeight = size;
    preview.RegisterScene(0, level.reference.levelName, [&](engine::Scene& scene) {
        BuildLevelScene(scene, level, still);
        // The board alone: no title, buttons or dialog in a picture of a level.
        for (engine::Canvas* canvas : scene.FindObjectsOfType<engine::Canvas>(true))
            canvas->GetEntity().SetActive(false);
        // The board fills the picture but for a margin.
        if (engine::Entity* viewport = scene.FindWithTag("Play Viewport"))
            viewport->SetTag("");
        engine::Entity& whole = scene.CreateEntity("Preview Viewport");
        whole.SetTag("Play Viewport");
        auto& rect = whole.AddComponent<engine::ScreenRect>();
        rect.anchorMin = {kPreviewMargin, kPreviewMargin};
        rect.anchorMax = {1 - kPreviewMargin, 1 - kPreviewMargin};
    });
    preview.LoadSceneNow(0);
    preview.RunFrames(2);  // the camera fits the board
    pictures.Add(name, std::make_shared<const engine::Image>(
                           frontEnd.Render(preview.CurrentScene(), size, size)));
    return name;
}

void AddLevelPreviews(platform::SdlFrontEnd& frontEnd, engine::PictureRegistry& pictures,
                      const GameAssets& assets,
                      const std::vector<std::shared_ptr<const LevelData>>& levels, int size) {
    for (const auto& level : levels)
        AddLevelPreview(frontEnd, pictures, assets, *level, size);
}

}  // namespace glissade
