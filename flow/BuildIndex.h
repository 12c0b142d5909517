#pragma once

namespace glissade {

// The game's scenes by build index: the fixed screens, then the levels in catalogue order
// from kFirstLevelBuildIndex on. The menu screens are registered from one table of name,
// index and builder (content/screens/MenuScenes), the test scene and the levels by the
// scene registry (content/SceneRegistry).
inline constexpr int kHomeBuildIndex = 0;  // where a level is left for
inline constexpr int kSettingsBuildIndex = 1;
inline constexpr int kProgressBuildIndex = 2;
inline constexpr int kCreditsBuildIndex = 3;
inline constexpr int kTestSceneBuildIndex = 4;  // the scene that carries the level testers
inline constexpr int kResetBuildIndex = 5;
inline constexpr int kFirstLevelBuildIndex = 6;
// The level editor and the scenes of the player's own levels stand below zero, apart from
// the catalogue's numbering.
inline constexpr int kEditorBuildIndex = -2;
inline constexpr int kEditorTestBuildIndex = -3;
// The player's own levels (made in the editor or kept from a code), and the one played.
inline constexpr int kMyLevelsBuildIndex = -4;
inline constexpr int kOwnLevelBuildIndex = -5;

}  // namespace glissade

namespace glissade {

// The levels the game makes as it goes, far past any catalogue's: the daily puzzle, and the
// level of an endless run being played (built afresh each time from the level made).
inline constexpr int kDailyBuildIndex = 1'000'000;
inline constexpr int kEndlessBuildIndex = 1'000'001;

}  // namespace glissade
