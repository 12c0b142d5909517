#pragma once

#include <memory>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "theme/ColorScheme.h"

namespace glissade {

class AchievementStatusBar;
class GameSession;
class ProgressSummary;
class UnlockProgressLevelMenu;

// The pictures of a stage row: won (all twelve levels solved) and still to win.
inline constexpr const char* kStageCompletePicture = "star";
inline constexpr const char* kStageIncompletePicture = "star-outlined";

// The summary of every stage and gadget under `parent`, hanging from its top centre, laid
// out for a column at most `maxWidth` canvas units wide of `canvas`, in the scheme's
// interface colour (still to do) and highlight (done). With `shrinkToFit` it scales down
// to fit the parent's height.
ProgressSummary& AddProgressSummary(engine::Scene& scene, engine::Entity& parent,
                                    engine::Canvas& canvas, const ColorScheme& scheme,
                                    std::shared_ptr<GameSession> session, float maxWidth,
                                    bool shrinkToFit);

// A strip of every gadget's icon filling `parent`; outside a level, unlocked icons take
// the scheme's highlight and locked ones a faint interface colour.
AchievementStatusBar& AddAchievementStatusBar(engine::Scene& scene, engine::Entity& parent,
                                              const ColorScheme& scheme,
                                              std::shared_ptr<GameSession> session);

// The next gadget's icon and the stars towards it ("4/5"), `size` canvas units, its
// centre at `position` from the centre of `parent`; the icon in the scene's highlight
// colour, the count in its interface colour; under them, `captionWidth` wide and centred,
// what the two mean.
UnlockProgressLevelMenu& AddUnlockProgressLevelMenu(engine::Scene& scene, engine::Entity& parent,
                                                    std::shared_ptr<GameSession> session,
                                                    engine::Vec2 position, engine::Vec2 size,
                                                    float captionWidth);

}  // namespace glissade
