#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "progress/SceneReference.h"
#include "theme/ColorSchemeManager.h"

namespace glissade {

class GameSession;
class MainMenu;
class SceneManager;
class SceneMenuIcon;

// The home screen's grid: every level of the catalogue as a tile, in stages of twelve
// under a title and (once one of them is solved) the stage's count, in one scrolling list
// that opens at the level Continue would play (the next one to solve).
class SceneMenuFull : public engine::ComponentBase<SceneMenuFull> {
  public:
    // The shape of a level's preview, width over height.
    static constexpr float previewAspectRatio = 0.6143791f;
    static constexpr float titleHeight = 110;
    static constexpr float gadgetRowHeight = 80;
    // Room below the last row, so that it can be scrolled clear of the screen's edge.
    static constexpr float verticalUIPadding = 130;
    // A screen narrower than this (in inches) gets three columns, any other four.
    static constexpr float narrowScreenInches = 4.5f;

    engine::Handle<engine::Canvas> ScreenCanvas;
    engine::Handle<engine::Entity> Content;
    engine::Template SceneMenuIconPrefab;       // carries a SceneMenuIcon
    engine::Template StageTitleLabelPrefab;     // a UIText
    engine::Template StageProgressLabelPrefab;  // a UIText, and a UIImage in it or below
    // A section of its own under the last stage (the player's own levels), as wide as the
    // grid and endSectionHeight high; none without.
    engine::Template EndSectionPrefab;
    static constexpr float endSectionHeight = 300;
    engine::Handle<engine::ScrollRect> ScrollRect;
    engine::Handle<glissade::MainMenu> MainMenu;
    // The catalogue and the player's progress.
    std::shared_ptr<GameSession> session;
    engine::Handle<glissade::SceneManager> SceneManager;
    std::shared_ptr<const glissade::ColorSchemeManager> ColorSchemeManager;
    // Wider than this (canvas units) the grid keeps to a centred column of it, so that a
    // landscape window shows rows of tiles rather than a tile a screen.
    float maxLayoutWidth = 1600;

    std::vector<engine::Handle<SceneMenuIcon>> icons;

    void OnStart() override;
    // The screen turned or was resized: the grid lays itself out again for it.
    void OnScreenChanged() override;

    void LoadScene(const SceneReference& level);
    void GoToSettingsMenu();
    void GoToProgressScreen();
    void ScrollToTop();
    // Plays the level the session's Continue gives (the next one to solve).
    void Continue();
    // The scroll offset the grid opens at: 0 when the Continue level's row shows from the
    // top, else that row at the top (with its stage's title when it is the stage's first).
    float OpeningScrollOffset() const;

    // The columns for a screen `widthPixels` wide at `dpi` dots an inch (no density counts
    // as wide).
    static int ColumnsFor(float widthPixels, float dpi);
    struct Layout {
        int columns = 0;
        float margin = 0;
        float cellWidth = 0;
        float cellHeight = 0;
    };
    static Layout LayoutFor(float width, int columns);
    static constexpr int kMostColumns = 8;
    // The layout for the screen now: ColumnsFor's columns, more on a screen wider than tall
    // until a row of tiles fits the list's height.
    Layout CurrentLayout() const;
    // The layout width: the canvas's width in canvas units, up to maxLayoutWidth.
    float LayoutWidth() const;
    // The scrolling list's rectangle, when it has one.
    const engine::RectTransform* ViewRect() const;

    void RemapReferences(engine::ReferenceRemap& remap) override;

  private:
    // A stage's title and, once one of its levels is solved, its count.
    struct StageHeading {
        engine::Handle<engine::RectTransform> title;
        engine::Handle<engine::RectTransform> progress;
    };
    std::vector<StageHeading> stages_;
    // Every level's tile rectangle, in level order.
    std::vector<engine::Handle<engine::RectTransform>> tiles_;
    engine::Handle<engine::RectTransform> endSection_;

    // Makes the headings and tiles, then lays them out.
    void CreateGrid();
    StageHeading CreateStageHeading(int stage, const glissade::ColorScheme& scheme);
    // Places and sizes what CreateGrid made for the screen as it is now.
    void LayOutGrid();
    void SetScrollViewportSize(float contentHeight);
    void SaveScrollPosition();
    engine::Sequence OpenAtContinueLevel();
    // Saves the position, covers the screen, then opens a menu.
    engine::Sequence GoToMenuCoroutine(void (glissade::MainMenu::*open)());

    // Where the Continue level's row begins, below the content's top, and its height.
    float continueTop_ = 0;
    float continueHeight_ = 0;
};

}  // namespace glissade
