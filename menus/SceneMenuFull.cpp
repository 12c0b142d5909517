/*
 * Builds the home screen's scrolling grid once, at start, and places it again whenever the screen
 * changes. CreateGrid instantiates the headings, tiles and optional end section from the session's
 * catalogue; LayOutGrid only moves and sizes what exists, so it can run repeatedly. That pass also
 * records where the Continue level's row lies, and OpeningScrollOffset turns the record into the
 * opening position, which is why the grid must be laid out before the list is scrolled. Positions
 * run downwards from the content's top as negative y. Leaving for a level or a menu saves the
 * scroll position first.
 */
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

// Divides a level's index into stage and place: with twelve levels to a stage, index 25 is in
// stage 25 / 12 + 1 = 3, at place 1 counted from 0.
constexpr int kStageLevels = LevelManager::levelsPerStage;

}  // namespace

// Covers the handles filled at run time as well as the ones set from outside. A handle member
// added to the class, or to StageHeading, needs its line here too.
void SceneMenuFull::RemapReferences(engine::ReferenceRemap& remap) {
    remap(ScreenCanvas);
    remap(Content);
    remap(ScrollRect);
    remap(MainMenu);
    remap(SceneManager);
    for (auto& icon : icons)
        remap(icon);
    for (auto& tile : tiles_)
        remap(tile);
    remap(endSection_);
    for (auto& stage : stages_) {
        remap(stage.title);
        remap(stage.progress);
    }
}

int SceneMenuFull::ColumnsFor(float widthPixels, float dpi) {
    // Physical width decides, not resolution: 1080 pixels at 400 dpi are 2.7 inches and get three
    // columns, 1920 at 96 dpi are 20 inches and get four. The test on dpi also keeps the division
    // from a zero density.
    const bool narrow = dpi > 0 && widthPixels / dpi < narrowScreenInches;
    return narrow ? 3 : 4;
}

SceneMenuFull::Layout SceneMenuFull::LayoutFor(float width, int columns) {
    Layout layout;
    layout.columns = columns;
    // The margin depends on the width alone, so adding columns narrows the cells but not the gaps.
    // There is one gap more than there are columns: 1080 units in three columns give a margin of
    // 27 and cells of (1080 - 4 * 27) / 3 = 324.
    layout.margin = width / 40;
    layout.cellWidth =
        (width - layout.margin * static_cast<float>(columns + 1)) / static_cast<float>(columns);
    // The preview keeps its shape, and the title and gadget strips add a fixed 190 units: a cell
    // 324 wide is about 527 + 190 = 717 high.
    layout.cellHeight = layout.cellWidth / previewAspectRatio + titleHeight + gadgetRowHeight;
    return layout;
}

float SceneMenuFull::LayoutWidth() const {
    // The list's own width where it has one (a turned home screen puts the header beside
    // it), else the canvas's.
    if (const engine::RectTransform* rect = ViewRect(); rect && rect->Size().x > 0)
        return std::min(rect->Size().x, maxLayoutWidth);
    const engine::Canvas* canvas = ScreenCanvas.Get();
    if (!canvas)
        return 0;
    return std::min(canvas->SizeInUnits(canvas->PixelSize()).x, maxLayoutWidth);
}

const engine::RectTransform* SceneMenuFull::ViewRect() const {
    const engine::ScrollRect* view = ScrollRect.Get();
    return view ? view->GetEntity().GetComponent<engine::RectTransform>() : nullptr;
}

SceneMenuFull::Layout SceneMenuFull::CurrentLayout() const {
    const engine::InputState& input = GetEngine().Input();
    const float width = LayoutWidth();
    int columns = ColumnsFor(static_cast<float>(input.screenWidth), input.screenDpi);
    // On a screen wider than tall, more columns until a row of tiles and a stage's title
    // stand whole in the list's height.
    const engine::RectTransform* rect = ViewRect();
    const float height = rect ? rect->Size().y : 0;
    // Without a list rectangle the height is 0 and the count from ColumnsFor stands.
    if (height > 0 && height < width) {
        while (columns < kMostColumns) {
            const Layout layout = LayoutFor(width, columns);
            // For a list of 1600 by 900, four columns need about 760 + 110 + 120 = 990 units and
            // do not fit; five need about 633 + 230 = 863 and do. At kMostColumns the search ends,
            // whether the row fits or not.
            if (layout.cellHeight + titleHeight + 3 * layout.margin <= height)
                break;
            ++columns;
        }
    }
    return LayoutFor(width, columns);
}

// The grid comes first because the opening scroll reads the Continue row's place, which LayOutGrid
// records at the end of CreateGrid.
void SceneMenuFull::OnStart() {
    CreateGrid();
    StartSequence(OpenAtContinueLevel());
    if (glissade::SceneManager* controller = SceneManager.Get())
        StartSequence(controller->SendDifficultyTrackingData());
}

void SceneMenuFull::CreateGrid() {
    engine::Entity* content = Content.Get();
    if (!content || !session || !session->HasCatalogue())
        return;
    const LevelManager& catalogue = session->Catalogue();
    const auto& levels = catalogue.levels;
    const auto* schemes = ColorSchemeManager.get();
    // Made at the layout of the screen the scene opens on; LayOutGrid places them.
    const float cellWidth = CurrentLayout().cellWidth;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const SceneReference& level = levels[i];
        glissade::ColorScheme scheme;
        if (schemes && !schemes->colorSchemes.empty()) {
            const auto index = static_cast<std::size_t>(
                schemes->ShownScheme(level.colorSchemeIndex, session->Preferences().colourScheme));
            // An index outside the list falls back to the first scheme; a negative one becomes a
            // huge unsigned value in the cast and lands there too.
            scheme = schemes->colorSchemes[index < schemes->colorSchemes.size() ? index : 0];
        }
        if (i % kStageLevels == 0)
            stages_.push_back(CreateStageHeading(static_cast<int>(i) / kStageLevels + 1, scheme));
        engine::Entity& tile =
            GetScene().Instantiate(SceneMenuIconPrefab, level.levelName, content);
        auto* icon = tile.GetComponent<SceneMenuIcon>();
        // An empty handle holds the place of a tile without an icon, so that tiles_ stays index
        // for index with the catalogue's levels. The icons list has no such gaps and may be
        // shorter.
        tiles_.push_back(icon ? icon->ParentRectTransform
                              : engine::Handle<engine::RectTransform>{});
        if (icon) {
            icon->ColorScheme = scheme;
            icon->session = session;
            icon->SetSceneReference(level);
            icon->sceneMenu = engine::HandleTo(this);
            // Called once the icon has its scheme, session and level. Later layouts change the
            // tile's rectangle without coming back here.
            icon->UpdateMenuUI(cellWidth);
            icons.push_back(engine::HandleTo(icon));
        }
    }
    if (EndSectionPrefab) {
        engine::Entity& section = GetScene().Instantiate(EndSectionPrefab, "End Section", content);
        endSection_ = engine::HandleTo(section.GetComponent<engine::RectTransform>());
    }
    LayOutGrid();
}

SceneMenuFull::StageHeading SceneMenuFull::CreateStageHeading(int stage,
                                                              const glissade::ColorScheme& scheme) {
    engine::Entity* content = Content.Get();
    StageHeading heading;
    // A stage's heading and count in its walls' colour, on the screen's ground, taken
    // towards the screen's interface colour as far as it takes to read there.
    engine::Color stageInk = scheme.wall;
    // With no scheme for the screen, the wall colour is used as it is.
    if (const glissade::ColorScheme* screen = SceneColorScheme(GetScene()))
        stageInk = contrast::Legible(scheme.wall, screen->floor, screen->UI, 4.5f);
    engine::Entity& title = GetScene().Instantiate(StageTitleLabelPrefab, "Stage Title", content);
    if (auto* text = title.GetComponent<engine::UIText>()) {
        text->color = stageInk;
        text->text = fmt::format("Stage {0}", stage);
    }
    heading.title = engine::HandleTo(title.GetComponent<engine::RectTransform>());
    const int done = session->Catalogue().LevelsCompleteForStage(stage, session->SaveGame());
    const int stageLevels = session->Catalogue().LevelsInStage(stage);
    // A stage with nothing solved gets no label; its progress handle stays empty and LayOutGrid
    // passes over it.
    if (done > 0) {
        engine::Entity& label =
            GetScene().Instantiate(StageProgressLabelPrefab, "Stage Progress", content);
        engine::UIImage* mark = label.GetComponentInChildren<engine::UIImage>(true);
        auto* text = label.GetComponent<engine::UIText>();
        // A finished stage shows the mark and leaves the label's text as the template has it; a
        // started one hides the mark and writes the count, such as 5/12.
        if (done == stageLevels) {
            if (mark)
                mark->color = stageInk;
        } else {
            if (mark)
                mark->GetEntity().SetActive(false);
            if (text) {
                text->color = stageInk;
                text->text = fmt::format("{0}/{1}", done, stageLevels);
            }
        }
        heading.progress = engine::HandleTo(label.GetComponent<engine::RectTransform>());
    }
    return heading;
}

void SceneMenuFull::LayOutGrid() {
    engine::Entity* content = Content.Get();
    if (!content || !session || !session->HasCatalogue())
        return;
    const float width = LayoutWidth();
    const Layout layout = CurrentLayout();
    const float m = layout.margin;
    // The grid keeps to a centred column of the layout width.
    const auto* contentRect = content->GetComponent<engine::RectTransform>();
    const float contentWidth = contentRect ? contentRect->Size().x : width;
    // Content 2000 wide around a 1600 layout starts the column at 200; content narrower than the
    // layout starts it at 0.
    const float left = std::max(0.0f, (contentWidth - width) / 2);

    const auto& levels = session->Catalogue().levels;
    const SceneReference* continueLevel = session->ContinueLevel();
    // The first stage's title right under the header: no empty band above the tiles.
    float y = -m;
    float stageTop = y;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        if (i % kStageLevels == 0)
            stageTop = y;
        if (i % kStageLevels == 0 && i / kStageLevels < stages_.size()) {
            const StageHeading& heading = stages_[i / kStageLevels];
            // The label's own height, which hides the class constant of the same name here. A
            // missing title takes up only the margin.
            float titleHeight = 0;
            if (engine::RectTransform* rect = heading.title.Get()) {
                rect->SetAnchoredPosition({left + width * 0.5f, y});
                titleHeight = rect->SizeDelta().y;
            }
            if (engine::RectTransform* rect = heading.progress.Get())
                rect->SetAnchoredPosition({left + width - m, y});
            y -= m + titleHeight;
        }
        const int column = static_cast<int>(i) % layout.columns;
        if (continueLevel && i < levels.size() && continueLevel->guid == levels[i].guid) {
            // Its stage's first row shows with the stage's title.
            // A later row shows the foot of the row above, a sign that the grid goes on up.
            const bool firstRow = static_cast<int>(i % kStageLevels) < layout.columns;
            // Rows are 2 * m apart, so stepping back by that gap and gadgetRowHeight leaves the
            // lowest 80 units of the row above in view. For the very first row stageTop is -m and
            // the result is 0.
            continueTop_ = firstRow ? -stageTop - m : -y - gadgetRowHeight - 2 * m;
            // Reaches from continueTop_ to a margin below the row's tiles, so it includes the
            // title or the strip above them.
            continueHeight_ = -y - continueTop_ + layout.cellHeight + m;
        }
        if (engine::RectTransform* rect = tiles_[i].Get()) {
            rect->SetSizeDelta({layout.cellWidth, layout.cellHeight});
            rect->SetAnchoredPosition(
                {left + m + (m + layout.cellWidth) * static_cast<float>(column), y});
        }
        // The last tile closes its row even when the row is not full, so that the end section
        // starts below it.
        if (column == layout.columns - 1 || i + 1 == tiles_.size())
            y -= 2 * m + layout.cellHeight;
    }
    if (engine::RectTransform* rect = endSection_.Get()) {
        rect->SetSizeDelta({width - 2 * m, endSectionHeight});
        rect->SetAnchoredPosition({left + width * 0.5f, y});
        y -= endSectionHeight + m;
    }
    // y is negative by now, so subtracting it adds the depth used: y = -2000 gives a content
    // height of 2130.
    SetScrollViewportSize(verticalUIPadding - y);
}

void SceneMenuFull::OnScreenChanged() {
    // Another width or density: other columns and cells. The list keeps its place.
    engine::ScrollRect* view = ScrollRect.Get();
    // Read before the layout changes the content's height, and kept as a fraction because an
    // offset in units would point to other rows afterwards.
    const float position = view ? view->NormalizedPosition() : 1;
    LayOutGrid();
    if (view)
        view->SetNormalizedPosition(position);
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
    // A failed save is logged and goes no further, so that the level or menu being opened still
    // opens.
    try {
        session->SaveGame().SetLevelMenuScrollPosition(view->NormalizedPosition());
    } catch (const std::exception& e) {
        engine::log::Error("the home screen's scroll position could not be saved: {}", e.what());
    }
}

float SceneMenuFull::OpeningScrollOffset() const {
    const engine::ScrollRect* view = ScrollRect.Get();
    if (!view)
        return 0;
    // With a viewport of 2000, a row at 700 that is 900 high ends at 1600 and the list stays at
    // the top; one at 1500 ends at 2400 and the list opens at 1500. With no Continue level found
    // both values are still 0, which also means the top.
    const bool showsFromTop = continueTop_ + continueHeight_ <= view->ViewportHeight();
    return showsFromTop ? 0 : std::max(0.0f, continueTop_);
}

engine::Sequence SceneMenuFull::OpenAtContinueLevel() {
    // The view measures itself once the screen is laid out: the first frame at the latest,
    // under the transition's cover.
    engine::ScrollRect* view = ScrollRect.Get();
    if (view && view->ViewportHeight() <= 0) {
        co_await engine::NextFrame();
        // The handle is resolved again after the wait, since the view may have gone in the
        // meantime.
        view = ScrollRect.Get();
    }
    if (!view)
        co_return;
    if (const float offset = OpeningScrollOffset(); offset > 0)
        view->SetScrollOffset(offset);
    else if (view->ScrollOffset() != 0)
        view->ScrollToTop();
}

void SceneMenuFull::Continue() {
    if (!session || !session->HasCatalogue())
        return;
    if (const SceneReference* level = session->ContinueLevel())
        LoadScene(*level);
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

// The position is saved before the transition's wait, while the list is still as the player left
// it. The menu's handle is resolved only after the wait, and nothing opens if it is empty by then.
engine::Sequence SceneMenuFull::GoToMenuCoroutine(void (glissade::MainMenu::*open)()) {
    SaveScrollPosition();
    co_await SceneTransition::TransitionOutCoroutine(GetScene());
    if (glissade::MainMenu* menu = MainMenu.Get())
        (menu->*open)();
}

}  // namespace glissade
