#include "progress/SavedSettings.h"

#include <fmt/format.h>

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/io/Files.h"
#include "engine/io/FolderLock.h"
#include "engine/serialization/DotNetCollections.h"
#include "engine/serialization/Nrbf.h"
#include "progress/SaveGameFileFormat.h"

namespace glissade {
namespace {

namespace nrbf = engine::nrbf;

// Written into the stream and checked on reading. Changing it would make existing files fail that
// check and load as defaults.
constexpr const char* kClassName = "UserSettings";

// The member's value, or `fallback` when the file's version of the class lacks it.
bool BoolMember(const nrbf::ClassObject& stored, std::string_view name, bool fallback) {
    const nrbf::Member* member = stored.Find(name);
    return member ? member->value.GetPrimitive(name).AsBoolean() : fallback;
}

// Whether `file` is a settings file that cannot be used. Such a file is set aside before
// anything replaces it, with a warning saying where it went (or, when it cannot be moved,
// that it stays; `keptInPlace` is then set). A missing file, or one that is no regular file,
// is no damaged file: the write refuses what is no regular file on its own.
void SetAsideIfDamaged(const std::filesystem::path& file, bool sayNotRegular, const char* goingOn,
                       bool& keptInPlace, UserSettings* loaded) {
    keptInPlace = false;
    const engine::FileRead read = engine::ReadFileLimited(file, nrbf::ReadLimits{}.maxBytes);
    if (read.error == engine::FileReadError::Missing)
        return;
    if (read.error == engine::FileReadError::NotRegularFile) {
        if (sayNotRegular)
            engine::log::Warning("{} {}; {}", file.string(), read.Describe(), goingOn);
        return;
    }
    std::string problem;
    if (read.Ok()) {
        try {
            const UserSettings settings = SavedSettings::Decode(read.bytes);
            if (loaded)
                *loaded = settings;
            return;
        } catch (const std::exception& e) {
            problem =
                fmt::format("{} is unreadable ({})", file.string(), engine::Printable(e.what()));
        }
    } else {
        problem = fmt::format("{} {}", file.string(), read.Describe());
    }
    try {
        const std::filesystem::path aside = engine::SetAside(file, "damaged");
        engine::log::Warning("{}; it is kept as {}; {}", problem, aside.string(), goingOn);
    } catch (const std::exception& e) {
        keptInPlace = true;
        engine::log::Warning("{}; it cannot be set aside ({}), so it is left as it is; {}", problem,
                             e.what(), goingOn);
    }
}

}  // namespace

void SavedSettings::Write(const std::filesystem::path& file, const UserSettings& settings) {
    // The player's latest choice wins over what another run on the same data folder wrote:
    // the settings are the player's, and they chose last. The folder's lock keeps the two
    // writes, and the look at what is there, from crossing.
    const engine::FolderLock lock(file.parent_path());
    bool keptInPlace = false;
    SetAsideIfDamaged(file, false, "the settings are saved in its place", keptInPlace, nullptr);
    if (keptInPlace) {
        throw std::system_error(std::make_error_code(std::errc::file_exists),
                                fmt::format("{} is damaged and cannot be set aside, so it is not "
                                            "replaced",
                                            file.string()));
    }
    engine::WriteFileAtomic(file, Encode(settings));
}

std::string SavedSettings::Encode(const UserSettings& settings) {
    auto root = std::make_shared<nrbf::ClassObject>(kClassName, kGameLibraryName);
    // The member names must match those in Decode(): a name it cannot find is quietly replaced by
    // the default.
    root->Add("SoundOn", nrbf::MemberType::OfPrimitive(nrbf::PrimitiveType::Boolean),
              nrbf::Primitive::Boolean(settings.SoundOn));
    root->Add("ReviewRequested", nrbf::MemberType::OfPrimitive(nrbf::PrimitiveType::Boolean),
              nrbf::Primitive::Boolean(settings.ReviewRequested));
    return nrbf::Write(nrbf::Value(std::move(root)));
}

UserSettings SavedSettings::Decode(std::string_view bytes) {
    const nrbf::Value root = nrbf::Read(bytes);
    const nrbf::ClassObject& stored = root.GetClass("the settings");
    namespace dotnet = nrbf::dotnet;
    // Checks both the class and its library before any member is read, so another class's stream
    // is not mistaken for settings with everything missing. The libraries are compared by simple
    // name, not by the full recorded string.
    if (stored.className != kClassName || dotnet::SimpleLibraryName(stored.libraryName) !=
                                              dotnet::SimpleLibraryName(kGameLibraryName)) {
        throw nrbf::FormatError(fmt::format("the file holds a {} of \"{}\", not the settings",
                                            engine::Printable(stored.className),
                                            engine::Printable(stored.libraryName)));
    }
    // Supplies the fallbacks from the initializers in UserSettings. A file holding only SoundOn =
    // false gives false for SoundOn and the default false for ReviewRequested.
    const UserSettings defaults;
    UserSettings settings;
    settings.SoundOn = BoolMember(stored, "SoundOn", defaults.SoundOn);
    settings.ReviewRequested = BoolMember(stored, "ReviewRequested", defaults.ReviewRequested);
    return settings;
}

UserSettings SavedSettings::Load(const std::filesystem::path& file) {
    // Play on with the defaults; a damaged file is kept aside first. No file is a first run.
    const engine::FolderLock lock(file.parent_path());
    UserSettings settings;
    bool keptInPlace = false;
    SetAsideIfDamaged(file, true, "using the default settings", keptInPlace, &settings);
    return settings;
}

}  // namespace glissade
