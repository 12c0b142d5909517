#include "menus/ProgressSummary.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "progress/GameSession.h"

namespace glissade {

namespace {

// Anchors `rect` at its parent's top-left corner and puts its own top-left corner at
// `topLeft` (y up: negative is below the parent's top), `size` canvas units.
void PlaceFromTopLeft(engine::RectTransform& rect, engine::Vec2 topLeft, engine::Vec2 size) {
    rect.anchorMin = {0, 1};
    rect.anchorMax = {0, 1};
    rect.pivot = {0, 1};
    // With both anchors on one point, the offsets are the rectangle's lower-left and upper-right
    // corners. A topLeft of (10, -20) and a size of 100 by 50 give (10, -70) and (110, -20).
    rect.offsetMin = {topLeft.x, topLeft.y - size.y};
    rect.offsetMax = {topLeft.x + size.x, topLeft.y};
}

// Adds the rectangle when the entity has none, so callers can place an entity however its template
// built it.
engine::RectTransform& RectOf(engine::Entity& entity) {
    auto* rect = entity.GetComponent<engine::RectTransform>();
    return rect ? *rect : entity.AddComponent<engine::RectTransform>();
}

// A row may lack an icon or a label; the missing part is skipped, here and in Show.
void Paint(ProgressRow& row, engine::Color colour) {
    if (engine::UIImage* icon = row.Icon.Get())
        icon->color = colour;
    if (engine::UIText* text = row.Text.Get())
        text->color = colour;
}

void Show(ProgressRow& row, const std::string& picture, std::string text) {
    if (engine::UIImage* icon = row.Icon.Get())
        icon->picture = picture;
    if (engine::UIText* label = row.Text.Get())
        label->text = std::move(text);
}

}  // namespace

void ProgressSummary::RemapReferences(engine::ReferenceRemap& remap) {
    remap(scrollView);
    remap(ScreenCanvas);
    remap(atParRow_);
    for (auto* rows : {&titleRows_, &stageRows_, &gadgetRows_}) {
        for (auto& row : *rows)
            remap(row);
    }
}

void ProgressSummary::SetProgressRowSizes(ProgressRow& progressRow, float margin, float iconSize,
                                          float rowWidth, float rowHeight) {
    if (engine::UIImage* icon = progressRow.Icon.Get())
        PlaceFromTopLeft(RectOf(icon->GetEntity()), {margin, 0}, {iconSize, iconSize});
    if (engine::UIText* text = progressRow.Text.Get()) {
        // The margin stands before the icon, between icon and label, and after the label. With
        // margin 12, icon 30 and row width 180, the label starts at 54 and is 114 wide; the max
        // keeps a very narrow row from giving a negative width.
        const float left = margin + iconSize + margin;
        PlaceFromTopLeft(RectOf(text->GetEntity()), {left, 0},
                         {std::max(0.0f, rowWidth - left - margin), rowHeight});
    }
}

// An assigned ScreenCanvas wins; otherwise the search climbs from this entity to the nearest
// canvas above it.
float ProgressSummary::LayoutWidth() const {
    const engine::Canvas* canvas = ScreenCanvas.Get();
    for (const engine::Entity* e = &GetEntity(); e && !canvas; e = e->Parent())
        canvas = e->GetComponent<engine::Canvas>();
    float width = 0;
    if (canvas) {
        // The canvas's pixel width in canvas units, which is what our rectangles are in.
        const engine::Vec2 pixels = canvas->PixelSize();
        // 1080 pixels at scale factor 2 are 540 units. A canvas with no pixel width yet falls back
        // to its reference width.
        width = pixels.x > 0 ? pixels.x / canvas->ScaleFactor() : canvas->referenceResolution.x;
    } else {
        width = engine::Canvas{}.referenceResolution.x;  // not under a canvas: a phone's width
    }
    // A limit of 0 or less means no limit.
    if (maxLayoutWidth > 0)
        width = std::min(width, maxLayoutWidth);
    return width;
}

// Gives null when no template is set, which callers must check. The row becomes placed relative to
// this entity's top-left corner.
ProgressRow* ProgressSummary::MakeRow(const RowTemplate& make, engine::Vec2 topLeft,
                                      engine::Vec2 size) {
    if (!make)
        return nullptr;
    ProgressRow& row = make(GetEntity(), size.y);
    PlaceFromTopLeft(RectOf(row.GetEntity()), topLeft, size);
    return &row;
}

std::string ProgressSummary::AtParText(int atPar, int levels) {
    return fmt::format("At par {0}/{1}", atPar, levels);
}

void ProgressSummary::OnCreate() {
    const float width = LayoutWidth();
    const float rowWidth = width * 0.5f;
    const float rowHeight = rowWidth / 6;
    const float inset = rowHeight * 0.4f;
    const float titleHeight = rowHeight * 1.5f;
    measures_ = {width, rowWidth, rowHeight, inset, titleHeight, 0};

    if (!session || !session->HasCatalogue()) {
        engine::log::Warning("the progress summary has no catalogue to show");
        return;
    }
    const LevelManager& catalogue = session->Catalogue();

    // The stages' column.
    if (ProgressRow* title =
            MakeRow(ProgressTitleRowPrefab, {inset, -inset}, {rowWidth - inset, titleHeight})) {
        Show(*title, "", "Stages");
        titleRows_.push_back(engine::HandleTo(title));
    }
    float y = -inset - (inset + titleHeight);
    // The ten stage rows, and one more for every stage the catalogue holds beyond them.
    const int stages = std::max(kStages, catalogue.StageCount());
    for (int stage = 1; stage <= stages; ++stage) {
        ProgressRow* row = MakeRow(ProgressRowPrefab, {0, y}, {rowWidth, rowHeight});
        y -= inset + rowHeight;
        if (!row)
            continue;
        SetProgressRowSizes(*row, inset, rowHeight, rowWidth, rowHeight);
        const int complete = catalogue.LevelsCompleteForStage(stage, session->SaveGame());
        const int stageLevels = catalogue.LevelsInStage(stage);
        std::string text = fmt::format("{0}", stage);
        if (complete > 0 && complete == stageLevels) {
            Paint(*row, CompleteColor);
            Show(*row, StageCompleteIcon,
                 text + fmt::format(" - {0}/{1}", stageLevels, stageLevels));
        } else {
            Paint(*row, IncompleteColor);
            if (complete > 0)
                text += fmt::format(" - {0}/{1}", complete, stageLevels);
            Show(*row, StageIncompleteIcon, std::move(text));
        }
        stageRows_.push_back(engine::HandleTo(row));
    }

    // The levels solved at par, a row's gap under the stages.
    y -= rowHeight;
    if (ProgressRow* row = MakeRow(ProgressRowPrefab, {0, y}, {rowWidth, rowHeight})) {
        y -= inset + rowHeight;
        SetProgressRowSizes(*row, inset, rowHeight, rowWidth, rowHeight);
        const int levels = static_cast<int>(
            std::count_if(catalogue.levels.begin(), catalogue.levels.end(),
                          [](const SceneReference& level) { return level.par > 0; }));
        const int atPar = session->Bests().LevelsAtPar(catalogue.levels);
        Paint(*row, levels > 0 && atPar == levels ? CompleteColor : IncompleteColor);
        Show(*row, AtParIcon, AtParText(atPar, levels));
        if (engine::UIImage* icon = row->Icon.Get())
            icon->color = engine::Color::White();  // the mark in its own colours
        atParRow_ = engine::HandleTo(row);
    }

    // The gadgets' column.
    if (ProgressRow* title = MakeRow(ProgressTitleRowPrefab, {rowWidth + inset, -inset},
                                     {rowWidth - inset, titleHeight})) {
        Show(*title, "", "Gadgets");
        titleRows_.push_back(engine::HandleTo(title));
    }
    float y2 = -inset - (inset + titleHeight);
    const GadgetProgress progress = session->UnlockProgressCurrent();
    if (catalogue.achievementManager) {
        for (const Achievement& achievement : catalogue.achievementManager->Achievements) {
            ProgressRow* row = MakeRow(ProgressRowPrefab, {rowWidth, y2}, {rowWidth, rowHeight});
            y2 -= inset + rowHeight;
            if (!row)
                continue;
            SetProgressRowSizes(*row, inset, rowHeight, rowWidth, rowHeight);
            // Two lines, the name and the state: the label reaches into the insets above
            // and below its row, so that both read as large as they can.
            if (engine::UIText* text = row->Text.Get()) {
                const float left = inset + rowHeight + inset;
                PlaceFromTopLeft(
                    RectOf(text->GetEntity()), {left, inset * 0.45f},
                    {std::max(0.0f, rowWidth - left - inset), rowHeight + inset * 0.9f});
            }
            const bool current = progress.current && progress.current->gadget == achievement.gadget;
            // The gadget's name above how far it is: an icon alone says nothing to a
            // player who has not met the gadget yet.
            const std::string named = achievement.title.empty() ? "" : achievement.title + "\n";
            if (session->AchievementUnlocked(achievement.gadget) ||
                (current && progress.numerator == progress.denominator)) {
                Paint(*row, CompleteColor);
                Show(*row, achievement.spriteOutlined, named + "Unlocked");
            } else {
                Paint(*row, IncompleteColor);
                Show(*row, achievement.spriteOutlined,
                     named + (current
                                  ? fmt::format("{0}/{1}", progress.numerator, progress.denominator)
                                  : std::string("Locked")));
            }
            gadgetRows_.push_back(engine::HandleTo(row));
        }
    }

    // The extra room below the rows lets a scrolling parent show the last one clear of the
    // screen's bottom edge. The width is the two columns', so that a summary placed by its
    // centre is centred.
    measures_.contentHeight = std::max(std::abs(y), std::abs(y2));
    RectOf(GetEntity()).SetSize({width, measures_.contentHeight + 400});
    if (shrinkToFitParent)
        FitParent();
}

void ProgressSummary::OnScreenChanged() {
    if (shrinkToFitParent)
        FitParent();
}

void ProgressSummary::FitParent() {
    engine::ScrollRect* view = scrollView.Get();
    const engine::Entity* room = view ? &view->GetEntity() : GetEntity().Parent();
    if (!room)
        return;
    const auto placed = engine::PlaceInCanvas(*room, engine::UiScreen::From(GetEngine().Input()));
    if (!placed || placed->rect.Size().y <= 0)
        return;
    const float available = placed->rect.Size().y / placed->unitsToPixels;
    // The rows and an inset under the last one.
    const float needed = measures_.contentHeight + measures_.inset;
    engine::RectTransform& rect = RectOf(GetEntity());
    const float scale =
        needed > available ? std::max(available / needed, std::min(minimumScale, 1.0f)) : 1.0f;
    rect.scale = {scale, scale};
    if (view)
        view->SetContentHeight(needed * scale);
}

}  // namespace glissade
