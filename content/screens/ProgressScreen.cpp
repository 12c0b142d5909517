#include "content/screens/ProgressScreen.h"

#include "content/templates/MenuScreenTemplate.h"
#include "content/templates/ProgressDisplayTemplates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menus/ProgressSummary.h"

namespace glissade {

namespace {

// Canvas units. The summary's rows are sized from the width it is laid out for: a column
// as wide as a phone's canvas, centred, so that the wide canvas of a desktop window does
// not make every row a third of the window.
constexpr float kColumnWidth = 1080;
constexpr float kStatusBarHeight = 130;
constexpr float kStatusBarMargin = 40;  // from the sides of the column
constexpr float kSummaryTop = kStatusBarHeight + 20;
// The smallest the summary's rows are drawn: its labels stay about 3 mm high on a phone.
constexpr float kMinimumSummaryScale = 0.85f;

}  // namespace

void BuildProgressScreen(engine::Scene& scene, const GameAssets& assets) {
    engine::Scene::Batch batch(scene);
    const MenuScreen screen = AddMenuScreen(scene, assets, "Progress");
    const ColorScheme& scheme = *screen.scheme;

    // Every gadget at a glance, under the title.
    engine::Entity& strip = scene.CreateEntity("Gadgets", screen.content);
    strip.AddComponent<engine::RectTransform>().Place(
        {0.5f, 1}, {0.5f, 1}, {0, 0}, {kColumnWidth - 2 * kStatusBarMargin, kStatusBarHeight});
    AddAchievementStatusBar(scene, strip, scheme, assets.session);

    // The stages and the gadgets in two columns below. The summary shrinks to the room it
    // has, but not below a legible size: on a turned phone the rest scrolls.
    engine::Entity& area = scene.CreateEntity("Summary Area", screen.content);
    area.AddComponent<engine::RectTransform>().Stretch(0, 0, 0, kSummaryTop);
    auto& view = area.AddComponent<engine::ScrollRect>();
    view.barColor = engine::Color{scheme.UI.r, scheme.UI.g, scheme.UI.b, 0.6f};
    engine::Entity& content = scene.CreateEntity("Content", &area);
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    contentRect.BandAlongTop(100);  // the summary gives it its height
    contentRect.pivot = {0, 1};
    view.content = engine::HandleTo(&contentRect);
    ProgressSummary& summary =
        AddProgressSummary(scene, content, *screen.canvas->GetComponent<engine::Canvas>(), scheme,
                           assets.session, kColumnWidth, true);
    summary.minimumScale = kMinimumSummaryScale;
    summary.scrollView = engine::HandleTo(&view);
}

}  // namespace glissade
