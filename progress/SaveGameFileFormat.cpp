#include "progress/SaveGameFileFormat.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/serialization/DotNetCollections.h"
#include "engine/serialization/Nrbf.h"

namespace glissade {
namespace {

namespace nrbf = engine::nrbf;
namespace dotnet = engine::nrbf::dotnet;
using nrbf::FormatError;

constexpr const char* kClassName = "SaveGameFile";

// The statistics maps, in the order the class declares them.
struct CountMap {
    const char* name;
    OrderedMap<int> SaveGameFile::*map;
};
constexpr CountMap kCountMaps[] = {
    {"startsForLevel", &SaveGameFile::startsForLevel},
    {"movesToCompleteLevel", &SaveGameFile::movesToCompleteLevel},
    {"secondsToCompleteLevel", &SaveGameFile::secondsToCompleteLevel},
    {"totalSecondsOnLevel", &SaveGameFile::totalSecondsOnLevel},
};

// The member as stored, or null when the file's version of the class lacks it.
const nrbf::Value& MemberOrNull(const nrbf::ClassObject& save, std::string_view name) {
    static const nrbf::Value kNull;
    const nrbf::Member* member = save.Find(name);
    return member ? member->value : kNull;
}

}  // namespace

std::string EncodeSaveGameFile(const SaveGameFile& save) {
    dotnet::StringCollections collections;
    auto root = std::make_shared<nrbf::ClassObject>(kClassName, kGameLibraryName);
    root->Add("userID", nrbf::MemberType::String(), save.userID);
    root->Add("completedLevels", dotnet::StringCollections::SetType(),
              collections.Set(save.completedLevels.Items()));
    root->Add("levelNames", dotnet::StringCollections::DictionaryType("System.String"),
              collections.Dictionary(save.levelNames.Entries()));
    for (const CountMap& m : kCountMaps) {
        root->Add(m.name, dotnet::StringCollections::DictionaryType("System.Int32"),
                  collections.Dictionary((save.*m.map).Entries()));
    }
    // A float? member is recorded by what it holds: a boxed float, or a null of the
    // nullable type.
    if (save.levelMenuScrollPosition) {
        root->Add("levelMenuScrollPosition", nrbf::MemberType::SystemClass("System.Single"),
                  nrbf::Primitive::Single(*save.levelMenuScrollPosition));
    } else {
        root->Add("levelMenuScrollPosition",
                  nrbf::MemberType::SystemClass(
                      dotnet::GenericName("System.Nullable`1", {"System.Single"})),
                  nrbf::Value());
    }
    return nrbf::Write(nrbf::Value(std::move(root)));
}

SaveGameFile DecodeSaveGameFile(std::string_view bytes, const std::filesystem::path& saveLocation) {
    const nrbf::Value root = nrbf::Read(bytes);
    const nrbf::ClassObject& stored = root.GetClass("the saved game");
    if (stored.className != kClassName || dotnet::SimpleLibraryName(stored.libraryName) !=
                                              dotnet::SimpleLibraryName(kGameLibraryName)) {
        throw FormatError(fmt::format("the file holds a {} of \"{}\", not a saved game",
                                      engine::Printable(stored.className),
                                      engine::Printable(stored.libraryName)));
    }

    // Starts as a new game, with a new user id, for whatever an older file lacks.
    SaveGameFile save(saveLocation);
    if (const nrbf::Value& id = MemberOrNull(stored, "userID"); !id.IsNull()) {
        save.userID = id.GetString("userID");
    }
    if (const nrbf::Value& levels = MemberOrNull(stored, "completedLevels"); !levels.IsNull()) {
        for (const std::string& level : dotnet::ReadStringSet(levels, "completedLevels")) {
            save.completedLevels.Add(level);
        }
    }
    if (const nrbf::Value& names = MemberOrNull(stored, "levelNames"); !names.IsNull()) {
        for (const auto& [level, name] : dotnet::ReadStringDictionary(names, "levelNames")) {
            // A .NET map may hold a null name; the game only ever shows it.
            save.levelNames.Set(level,
                                name.IsNull() ? std::string() : name.GetString("a level name"));
        }
    }
    for (const CountMap& m : kCountMaps) {
        const nrbf::Value& counts = MemberOrNull(stored, m.name);
        if (counts.IsNull())
            continue;
        for (const auto& [level, count] : dotnet::ReadStringDictionary(counts, m.name)) {
            (save.*m.map).Set(level, count.GetPrimitive(m.name).AsInt32());
        }
    }
    if (const nrbf::Value& position = MemberOrNull(stored, "levelMenuScrollPosition");
        !position.IsNull()) {
        // The level select grid scrolls to it: a value it could not show (beyond either
        // end, or no number at all) is dropped as if never saved.
        const float value = position.GetPrimitive("levelMenuScrollPosition").AsSingle();
        if (std::isfinite(value) && value >= 0 && value <= 1) {
            save.levelMenuScrollPosition = value;
        } else {
            engine::log::Warning(
                "{}: the level menu's scroll position {} is outside 0 to 1; it is ignored",
                saveLocation.string(), value);
        }
    }
    return save;
}

}  // namespace glissade
