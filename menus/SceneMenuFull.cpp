#include "menus/SceneMenuFull.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "flow/SceneManager.h"
#include "flow/SceneTransition.h"
#include "menus/MainMenu.h"
#include "menus/SceneMenuIcon.h"
#include "progress/GameSession.h"
#include "theme/ColorContrast.h"
#include "theme/IColorSchemeSource.h"

namespace glissade {

namespace {

constexpr int kStageLevels = LevelManager::levelsPerStage;

}  // namespace

void SceneMenuFull::RemapReferences(engine::ReferenceRemap& remap) {
    remap(ScreenCanvas);
    remap(Content);
    remap(ScrollRect);
    remap(MainMenu);
    remap(SceneManager);
    for (auto& icon : icons)
        remap(icon);
}

int SceneMenuFull::ColumnsFor(float widthPixels, float dpi) {
    const bool narrow = dpi > 0 && widthPixels / dpi < narrowScreenInches;
    return narrow ? 3 : 4;
}

SceneMenuFull::Layout SceneMenuFull::LayoutFor(float width, int columns) {
    Layout layout;
    layout.columns = columns;
    layout.margin = width / 40;
    layout.cellWidth =
        (width - layout.margin * static_cast<float>(columns + 1)) / static_cast<float>(columns);
    layout.cellHeight = layout.cellWidth / previewAspectRatio + titleHeight + gadgetRowHeight;
    return layout;
}

float SceneMenuFull::LayoutWidth() const {
    const engine::Canvas* canvas = ScreenCanvas.Get();
    if (!canvas)
        return 0;
    return std::min(canvas->SizeInUnits(canvas->PixelSize()).x, maxLayoutWidth);
}

void SceneMenuFull::OnStart() {
    CreateGrid();
    RestoreScrollPosition();
    if (glissade::SceneManager* controller = SceneManager.Get())
        StartSequence(controller->SendDifficultyTrackingData());
}

void SceneMenuFull::CreateGrid() {
    engine::Entity* content = Content.Get();
    if (!content || !session || !session->HasCatalogue())
        return;
    const engine::InputState& input = GetEngine().Input();
    const float width = LayoutWidth();
    const Layout layout =
        LayoutFor(width, ColumnsFor(static_cast<float>(input.screenWidth), input.screenDpi));
    const float m = layout.margin;
    // The grid keeps to a centred column of the layout width.
    const auto* contentRect = content->GetComponent<engine::RectTransform>();
    const float contentWidth = contentRect ? contentRect->Size().x : width;
    const float left = std::max(0.0f, (contentWidth - width) / 2);

    const LevelManager& catalogue = session->Catalogue();
    const auto& levels = catalogue.levels;
    const auto* schemes = ColorSchemeManager.get();
    float y = -verticalUIPadding - m;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const SceneReference& level = levels[i];
        glissade::ColorScheme scheme;
        if (schemes && !schemes->colorSchemes.empty()) {
            const auto index = static_cast<std::size_t>(
                schemes->ShownScheme(level.colorSchemeIndex, session->Preferences().colourScheme));
            scheme = schemes->colorSchemes[index < schemes->colorSchemes.size() ? index : 0];
        }
        // A stage's heading and count in its walls' colour, on the screen's ground, taken
        // towards the screen's interface colour as far as it takes to read there.
        engine::Color stageInk = scheme.wall;
        if (const glissade::ColorScheme* screen = SceneColorScheme(GetScene()))
            stageInk = contrast::Legible(scheme.wall, screen->floor, screen->UI, 4.5f);
        if (i % kStageLevels == 0) {
            const int stage = static_cast<int>(i) / kStageLevels + 1;
            engine::Entity& title =
                GetScene().Instantiate(StageTitleLabelPrefab, "Stage Title", content);
            float titleHeight = 0;
            if (auto* text = title.GetComponent<engine::UIText>()) {
                text->color = stageInk;
                text->text = fmt::format("Stage {0}", stage);
            }
            if (auto* rect = title.GetComponent<engine::RectTransform>()) {
                rect->SetAnchoredPosition({left + width * 0.5f, y});
                titleHeight = rect->SizeDelta().y;
            }
            const int done = catalogue.LevelsCompleteForStage(stage, session->SaveGame());
            if (done > 0) {
                engine::Entity& label =
                    GetScene().Instantiate(StageProgressLabelPrefab, "Stage Progress", content);
                engine::UIImage* mark = label.GetComponentInChildren<engine::UIImage>(true);
                auto* text = label.GetComponent<engine::UIText>();
                if (done == kStageLevels) {
                    if (mark)
                        mark->color = stageInk;
                } else {
                    if (mark)
                        mark->GetEntity().SetActive(false);
                    if (text) {
                        text->color = stageInk;
                        text->text = fmt::format("{0}/{1}", done, kStageLevels);
                    }
                }
                if (auto* rect = label.GetComponent<engine::RectTransform>())
                    rect->SetAnchoredPosition({left + width - m, y});
            }
            y -= m + titleHeight;
        }
        const int column = static_cast<int>(i) % layout.columns;
        engine::Entity& tile =
            GetScene().Instantiate(SceneMenuIconPrefab, level.levelName, content);
        auto* icon = tile.GetComponent<SceneMenuIcon>();
        if (icon) {
            if (engine::RectTransform* rect = icon->ParentRectTransform.Get()) {
                rect->SetSizeDelta({layout.cellWidth, layout.cellHeight});
                rect->SetAnchoredPosition(
                    {left + m + (m + layout.cellWidth) * static_cast<float>(column), y});
            }
            icon->ColorScheme = scheme;
            icon->session = session;
            icon->SetSceneReference(level);
            icon->sceneMenu = engine::HandleTo(this);
            icon->UpdateMenuUI(layout.cellWidth);
            icons.push_back(engine::HandleTo(icon));
        }
        if (column == layout.columns - 1 || i + 1 == levels.size())
            y -= 2 * m + layout.cellHeight;
    }
    SetScrollViewportSize(verticalUIPadding - y);
}

void SceneMenuFull::SetScrollViewportSize(float contentHeight) {
    if (engine::ScrollRect* view = ScrollRect.Get())
        view->SetContentHeight(contentHeight);
    else if (engine::Entity* content = Content.Get())
        if (auto* rect = content->GetComponent<engine::RectTransform>())
            rect->SetSizeDelta({rect->SizeDelta().x, contentHeight});
}

void SceneMenuFull::SaveScrollPosition() {
    engine::ScrollRect* view = ScrollRect.Get();
    if (!view || !session)
        return;
    try {
        session->SaveGame().SetLevelMenuScrollPosition(view->NormalizedPosition());
    } catch (const std::exception& e) {
        engine::log::Error("the home screen's scroll position could not be saved: {}", e.what());
    }
}

void SceneMenuFull::RestoreScrollPosition() {
    engine::ScrollRect* view = ScrollRect.Get();
    if (!view || !session)
        return;
    if (const std::optional<float> position = session->SaveGame().LevelMenuScrollPosition())
        view->SetNormalizedPosition(*position);
}

void SceneMenuFull::ScrollToTop() {
    if (engine::ScrollRect* view = ScrollRect.Get())
        view->ScrollToTop();
}

void SceneMenuFull::LoadScene(const SceneReference& level) {
    SaveScrollPosition();
    if (glissade::SceneManager* controller = SceneManager.Get())
        StartSequence(controller->LoadSceneCoroutine(level));
}

void SceneMenuFull::GoToSettingsMenu() {
    StartSequence(GoToMenuCoroutine(&MainMenu::GoToConfigurationMenu));
}

void SceneMenuFull::GoToProgressScreen() {
    StartSequence(GoToMenuCoroutine(&MainMenu::GoToProgressMenu));
}

engine::Sequence SceneMenuFull::GoToMenuCoroutine(void (glissade::MainMenu::*open)()) {
    SaveScrollPosition();
    co_await SceneTransition::TransitionOutCoroutine(GetScene());
    if (glissade::MainMenu* menu = MainMenu.Get())
        (menu->*open)();
}

}  // namespace glissade
