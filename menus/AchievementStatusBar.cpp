/*
 * Builds one icon per achievement when the bar is created, then leaves them alone. OnCreate picks
 * the two colours, works out rows and columns from the number of achievements, and for each one
 * makes an image, colours it by the session's unlock state and anchors it in its slot. Handles to
 * the icons collect in icons_ in achievement order. The session and its catalogue must be set
 * before creation, or the bar logs a warning and stays empty.
 */
#include "menus/AchievementStatusBar.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "progress/GameSession.h"
#include "theme/IColorSchemeSource.h"
#include "theme/SchemeInk.h"

namespace glissade {

void AchievementStatusBar::RemapReferences(engine::ReferenceRemap& remap) {
    for (auto& icon : icons_)
        remap(icon);
}

void AchievementStatusBar::OnCreate() {
    engine::Color unlocked = GadgetUnlockedColor;
    engine::Color locked = GadgetLockedColor;
    // A scene without a level (or a controller without one): the bar's own colours.
    if (const ColorScheme* scheme = LevelColorScheme(GetScene())) {
        unlocked = HighlightInk(*scheme);
        locked = scheme->UI;
    }

    if (!session || !session->HasCatalogue() || !session->Catalogue().achievementManager) {
        engine::log::Warning("the gadget status bar has no achievements to show");
        return;
    }
    const auto& achievements = session->Catalogue().achievementManager->Achievements;
    const int count = static_cast<int>(achievements.size());
    if (count == 0)
        return;
    // Both divisions round up: first the fewest rows that hold the icons, then the icons shared
    // evenly among them. With 14 icons and at most 13 per row that gives 2 rows of 7, not 13 and
    // 1. The max with 1 keeps a zero or negative limit from dividing by zero.
    const int rows = (count + std::max(1, maxIconsPerRow) - 1) / std::max(1, maxIconsPerRow);
    const int perRow = (count + rows - 1) / rows;

    int index = 0;
    for (const Achievement& achievement : achievements) {
        engine::UIImage* image = nullptr;
        if (achievementImagePrefab) {
            image = &achievementImagePrefab(GetEntity());
        } else {
            engine::Entity& e = GetScene().CreateEntity("Gadget", &GetEntity());
            image = &e.AddComponent<engine::UIImage>();
            image->preserveAspect = true;
            image->raycastTarget = false;
        }
        image->picture = achievement.sprite;
        image->color = session->AchievementUnlocked(achievement.gadget) ? unlocked : locked;

        // Slots of equal width in each row; a short last row stays centred.
        const int row = index / perRow;
        const int column = index % perRow;
        const int inThisRow = std::min(perRow, count - row * perRow);
        // Each missing icon shifts the row by half a slot. With 7 icons in rows of 3, the single
        // icon of the last row gets (0 + 0.5 + 0.5 * 2) / 3 = 0.5, the middle.
        const float x = (static_cast<float>(column) + 0.5f + 0.5f * (perRow - inThisRow)) /
                        static_cast<float>(perRow);
        // Anchors count upwards, so the first row goes on top: of two rows, 0.75 then 0.25.
        const float y = 1 - (static_cast<float>(row) + 0.5f) / static_cast<float>(rows);
        engine::Entity& e = image->GetEntity();
        auto* rect = e.GetComponent<engine::RectTransform>();
        if (!rect)
            rect = &e.AddComponent<engine::RectTransform>();
        rect->anchorMin = {x, y};
        rect->anchorMax = {x, y};
        rect->pivot = {0.5f, 0.5f};
        float side = iconSize;
        const engine::Vec2 bar = GetEntity().GetComponent<engine::RectTransform>()
                                     ? GetEntity().GetComponent<engine::RectTransform>()->Size()
                                     : engine::Vec2{0, 0};
        // A bar without a rectangle or with no size yet gives no slot to fit, so iconSize stands.
        // Otherwise the icon takes at most 0.9 of its slot either way: a 350 by 200 bar with 2
        // rows of 7 gives min(72, 45, 90) = 45.
        if (bar.x > 0 && bar.y > 0) {
            side = std::min({side, bar.x / static_cast<float>(perRow) * 0.9f,
                             bar.y / static_cast<float>(rows) * 0.9f});
        }
        rect->offsetMin = {-side / 2, -side / 2};
        rect->offsetMax = {side / 2, side / 2};
        icons_.push_back(engine::HandleTo(image));
        ++index;
    }
}

}  // namespace glissade
