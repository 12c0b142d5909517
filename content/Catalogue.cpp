/*
 * Loads the level list, the achievements and the completion messages from the content folder into
 * one LevelManager. LoadCatalogue opens and checks each listed level in turn, gives it its scene
 * index and preview names from its place in the list, and then calls LoadAchievements. The first
 * fault ends the load with an exception, so a caller gets a whole catalogue or none. The lines
 * after each Fail rely on it not returning.
 */
#include "content/Catalogue.h"

#include <fmt/format.h>

#include <set>

#include "content/LevelFile.h"
#include "content/TomlReading.h"
#include "content/pictures/GadgetIcons.h"
#include "content/pictures/PreviewPictures.h"
#include "engine/io/Files.h"
#include "flow/BuildIndex.h"

namespace glissade {

using namespace toml_reading;

namespace {
// A gadget's name fits a row of the Progress screen, its sentence the card.
constexpr std::size_t kMostTitleBytes = 24;
// Both limits count bytes, not letters: an accented letter in UTF-8 uses up two or more.
constexpr std::size_t kMostAboutBytes = 100;
}  // namespace

// Entries are taken in file order and each must be the gadget whose enum value equals its
// position, so entry i of the result belongs to gadget i.
AchievementManager LoadAchievements(const std::filesystem::path& file) {
    const toml::table root = ParseFile(file);
    CheckKeys(file, root, {"achievement"}, "the achievements");
    const toml::array* list = root["achievement"].as_array();
    if (!list)
        throw ContentError(file, "expected [[achievement]] tables");
    AchievementManager manager;
    for (const toml::node& node : *list) {
        const toml::table* table = node.as_table();
        if (!table)
            Fail(file, node, "each achievement must be a table");
        CheckKeys(file, *table, {"gadget", "stars", "title", "about"}, "an achievement");
        const std::string name = RequireString(file, *table, "gadget");
        const auto gadget = PuzzleGadgetNamed(name);
        if (!gadget)
            Fail(file, *table->get("gadget"), fmt::format("unknown gadget '{}'", name));
        const std::size_t expected = manager.Achievements.size();
        // The count so far is the value the next gadget must have: after two entries it is 2. A
        // repeated gadget fails here as well, because its value is below the count.
        if (static_cast<std::size_t>(*gadget) != expected) {
            // When the list is already full there is no next name, and the size test keeps the
            // message from reading past the end of the names.
            Fail(file, *table->get("gadget"),
                 fmt::format("achievements must follow gadget order: expected '{}' here",
                             expected < std::size(kPuzzleGadgetNames) ? kPuzzleGadgetNames[expected]
                                                                      : "nothing"));
        }
        const std::int64_t stars = RequireInteger(file, *table, "stars");
        if (stars < 0)
            Fail(file, *table->get("stars"), "'stars' must not be negative");
        // Equal thresholds are allowed, so two gadgets can unlock together. The empty test must
        // come first, as the first entry has no predecessor to read.
        if (!manager.Achievements.empty() && stars < manager.Achievements.back().starsRequired) {
            Fail(file, *table->get("stars"), "thresholds must never decrease");
        }
        // An entry without a title shows the gadget's own name.
        std::string title = OptionalString(file, *table, "title", name);
        if (title.empty() || title.size() > kMostTitleBytes)
            Fail(file, *table->get("title"),
                 fmt::format("'title' must be 1 to {} bytes long", kMostTitleBytes));
        std::string about = OptionalString(file, *table, "about", "");
        if (about.size() > kMostAboutBytes)
            Fail(file, *table->get("about"),
                 fmt::format("'about' must be at most {} bytes long", kMostAboutBytes));
        manager.Achievements.push_back({*gadget, static_cast<int>(stars), GadgetIconName(*gadget),
                                        GadgetIconOutlinedName(*gadget), std::move(title),
                                        std::move(about)});
    }
    // The order check above stops wrong and repeated entries; this one catches a list that ends
    // early, an empty one included.
    if (manager.Achievements.size() != std::size(kPuzzleGadgetNames)) {
        throw ContentError(file,
                           fmt::format("expected {} achievements, one per gadget, found {}",
                                       std::size(kPuzzleGadgetNames), manager.Achievements.size()));
    }
    return manager;
}

LevelManager LoadCatalogue(const std::filesystem::path& contentFolder, int schemeCount) {
    const std::filesystem::path file = contentFolder / "catalogue.toml";
    const toml::table root = ParseFile(file);
    CheckKeys(file, root, {"levels"}, "the catalogue");
    const toml::array* list = root["levels"].as_array();
    if (!list || list->empty())
        throw ContentError(file, "expected a list 'levels' of level names");

    LevelManager manager;
    std::set<std::string> guids;
    std::set<std::string> names;
    for (const toml::node& node : *list) {
        const auto* name = node.as_string();
        if (!name)
            Fail(file, node, "each level is named by a string");
        const LevelData level = LoadLevelFile(
            contentFolder / "levels" / (std::string(name->get()) + ".toml"), schemeCount);
        // The listed name picks the file, and the file must agree with it, since the preview names
        // below are built from the file's own name.
        if (level.reference.levelName != name->get()) {
            Fail(file, node,
                 fmt::format("the file of '{}' names itself '{}'", name->get(),
                             level.reference.levelName));
        }
        // insert tells whether the value was new, so testing and remembering are one step.
        if (!guids.insert(level.reference.guid).second) {
            Fail(file, node, fmt::format("'{}' has the guid of an earlier level", name->get()));
        }
        if (!names.insert(level.reference.levelName).second) {
            Fail(file, node, fmt::format("'{}' is listed twice", name->get()));
        }
        // Only the reference is kept from the level; reading the rest here still brings a broken
        // level file to light at load time.
        SceneReference reference = level.reference;
        // The size is read before the level is added, so the first level gets the first index
        // itself and the third gets that index plus 2.
        reference.levelSceneBuildIndex =
            kFirstLevelBuildIndex + static_cast<int>(manager.levels.size());
        reference.levelPreview = "preview-" + reference.levelName;
        // The tile's name is derived from the preview's name, so that must be set first.
        reference.tilePreview = TilePreviewName(reference.levelPreview);
        manager.levels.push_back(std::move(reference));
    }
    manager.achievementManager = std::make_shared<const AchievementManager>(
        LoadAchievements(contentFolder / "achievements.toml"));
    const auto messages = engine::ReadFile(contentFolder / "completion-messages.txt");
    // An unreadable message file stops the load like any other fault; there is no fallback text.
    if (!messages)
        throw ContentError(contentFolder / "completion-messages.txt", "cannot read the file");
    manager.LevelCompletionMessagesAsset = *messages;
    return manager;
}

}  // namespace glissade
