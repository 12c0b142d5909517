#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/InteractionSettings.h"
#include "core/MoveRecorder.h"
#include "core/model/BoardRules.h"
#include "editor/EditorDesk.h"
#include "menus/MakerLinks.h"
#include "theme/ColorSchemeManager.h"
#include "theme/PatternSchemeManager.h"

namespace glissade {

class GameSession;
class GeneratedLevels;
class IReportSender;
struct LevelData;

// The data assets that live for the whole run, read from the content folder.
struct GameAssets {
    std::filesystem::path contentFolder;
    std::shared_ptr<const InteractionSettings> interactionSettings;
    std::shared_ptr<const ColorSchemeManager> colorSchemeManager;
    // The levels' surface looks; none leaves every level plain.
    std::shared_ptr<const PatternSchemeManager> patternSchemeManager;
    // Empty while moves are not recorded.
    std::shared_ptr<MoveRecorder> levelRecorder;
    // The player's session and report sender, for the level scene controller; a level
    // built without them (a test scene) records and sends nothing.
    std::shared_ptr<GameSession> session;
    std::shared_ptr<IReportSender> reportSender;
    // The levels the game makes as it goes (the daily puzzle, the endless run); none where
    // the game only plays its catalogue.
    std::shared_ptr<GeneratedLevels> generatedLevels;
    // The settings screen's links.
    std::shared_ptr<const MakerLinks> makerLinks;
    // Plays the solver's solution of a board through the physics, as the editor asks before
    // it saves a board the player has not solved by hand: empty when the game and the solver
    // agree, else where they part, in a plain sentence. The game (play/) gives it; without
    // it, a board is saved once solved by hand only.
    std::function<std::string(const GameAssets&, const LevelData&, const std::vector<model::Move>&)>
        checkSolution;
    // The level editor's board and its history, kept for the run between scenes.
    std::shared_ptr<EditorDesk> editorDesk = std::make_shared<EditorDesk>();
};

// The folder holding levels, schemes and settings: $GLISSADE_CONTENT when set, else the
// installed data folder beside the program (../share/glissade from its bin/ folder), else,
// for a program run from the build folder, the data folder of the source tree it was built
// from.
std::filesystem::path DefaultContentFolder();

InteractionSettings LoadInteractionSettings(const std::filesystem::path& file);
ColorSchemeManager LoadColorSchemes(const std::filesystem::path& file);
PatternSchemeManager LoadPatternSchemes(const std::filesystem::path& file);
MakerLinks LoadMakerLinks(const std::filesystem::path& file);
// Everything above from one content folder. Throws ContentError naming the bad file.
GameAssets LoadGameAssets(const std::filesystem::path& contentFolder);

}  // namespace glissade
