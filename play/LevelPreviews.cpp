#include "play/LevelPreviews.h"

#include <chrono>
#include <cmath>

#include "content/LevelSceneBuilder.h"
#include "content/pictures/PreviewPictures.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenRect.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "progress/GameSession.h"
#include "theme/FloorAreaCamera.h"

namespace glissade {

namespace {
// Room around the board in a preview, as a fraction of the picture.
constexpr float kPreviewMargin = 0.03f;
}  // namespace

std::string LevelPreviewName(const std::string& levelName) {
    return "preview-" + levelName;  // as the catalogue names a level's preview
}

namespace {

void AddPictures(engine::PictureRegistry& pictures, const std::string& name,
                 const LevelPreviewPictures& drawn) {
    pictures.Add(name, drawn.square);
    pictures.Add(TilePreviewName(name), drawn.tile);
}

}  // namespace

std::string AddLevelPreview(platform::SdlFrontEnd& frontEnd, engine::PictureRegistry& pictures,
                            const GameAssets& assets, const LevelData& level, int size) {
    const std::string name = LevelPreviewName(level.reference.levelName);
    if (!pictures.Find(name) || !pictures.Find(TilePreviewName(name)))
        AddPictures(pictures, name, DrawLevelPreview(frontEnd, assets, level, size));
    return name;
}

LevelPreviewPictures DrawLevelPreview(platform::SdlFrontEnd& frontEnd, const GameAssets& assets,
                                      const LevelData& level, int size) {
    // In the colours the player chose for every level, if any.
    LevelData shown = level;
    if (assets.session) {
        shown.reference.colorSchemeIndex = assets.colorSchemeManager->ShownScheme(
            level.reference.colorSchemeIndex, assets.session->Preferences().colourScheme);
    }
    // A level that is only looked at: nothing of it is counted, recorded or sent.
    GameAssets still = assets;
    still.session.reset();
    still.reportSender.reset();
    still.levelRecorder.reset();
    engine::Engine preview;
    preview.Input().screenWidth = size;
    preview.Input().screenHeight = size;
    preview.RegisterScene(0, level.reference.levelName, [&](engine::Scene& scene) {
        BuildLevelScene(scene, shown, still);
        // The board alone: no title, buttons or dialog in a picture of a level.
        for (engine::Canvas* canvas : scene.FindObjectsOfType<engine::Canvas>(true))
            canvas->GetEntity().SetActive(false);
        // The board fills the picture but for a margin.
        if (engine::Entity* viewport = scene.FindWithTag(FloorAreaCamera::playViewportTag))
            viewport->SetTag("");
        engine::Entity& whole = scene.CreateEntity("Preview Viewport");
        whole.SetTag(FloorAreaCamera::playViewportTag);
        auto& rect = whole.AddComponent<engine::ScreenRect>();
        rect.anchorMin = {kPreviewMargin, kPreviewMargin};
        rect.anchorMax = {1 - kPreviewMargin, 1 - kPreviewMargin};
    });
    preview.LoadSceneNow(0);
    preview.RunFrames(2);  // the camera fits the board
    engine::Image square = frontEnd.Render(preview.CurrentScene(), size, size);
    RoundPreviewCorners(square);
    // The same scene on a screen of the tile's shape: the camera fits the board again.
    const int tall = static_cast<int>(std::lround(static_cast<float>(size) / kTilePreviewAspect));
    preview.Input().screenHeight = tall;
    for (FloorAreaCamera* camera : preview.CurrentScene().FindObjectsOfType<FloorAreaCamera>())
        camera->runOnce = false;  // it fits from where it stands
    preview.RunFrames(1);
    engine::Image tile = frontEnd.Render(preview.CurrentScene(), size, tall);
    RoundPreviewCorners(tile);
    return {std::make_shared<const engine::Image>(std::move(square)),
            std::make_shared<const engine::Image>(std::move(tile))};
}

LevelPreviewDrawer::LevelPreviewDrawer(engine::PictureRegistry& pictures,
                                       std::shared_ptr<const GameAssets> assets,
                                       std::vector<std::shared_ptr<const LevelData>> levels,
                                       int size)
    : pictures_(pictures), assets_(std::move(assets)), levels_(std::move(levels)), size_(size) {
    drawnColours_ = ChosenColours();
    engine::Image blank;
    blank.width = 1;
    blank.height = 1;
    blank.rgba.assign(4, 0);
    const auto placeholder = std::make_shared<const engine::Image>(std::move(blank));
    for (const auto& level : levels_) {
        const std::string name = LevelPreviewName(level->reference.levelName);
        for (const std::string& picture : {name, TilePreviewName(name)})
            if (!pictures_.Find(picture))
                pictures_.Add(picture, placeholder);
    }
}

bool LevelPreviewDrawer::DrawSome(platform::SdlFrontEnd& frontEnd, double budgetMs) {
    const auto start = std::chrono::steady_clock::now();
    const std::string chosen = ChosenColours();
    if (chosen != drawnColours_) {
        // Drawn again, each replacing the one of the old colours as its turn comes.
        drawnColours_ = chosen;
        next_ = 0;
    }
    while (!Done()) {
        const LevelData& level = *levels_[next_++];
        AddPictures(pictures_, LevelPreviewName(level.reference.levelName),
                    DrawLevelPreview(frontEnd, *assets_, level, size_));
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        if (spent.count() >= budgetMs)
            break;
    }
    return !Done();
}

std::string LevelPreviewDrawer::ChosenColours() const {
    return assets_ && assets_->session ? assets_->session->Preferences().colourScheme : "";
}

void AddLevelPreviews(platform::SdlFrontEnd& frontEnd, engine::PictureRegistry& pictures,
                      const GameAssets& assets,
                      const std::vector<std::shared_ptr<const LevelData>>& levels, int size) {
    for (const auto& level : levels)
        AddLevelPreview(frontEnd, pictures, assets, *level, size);
}

}  // namespace glissade
