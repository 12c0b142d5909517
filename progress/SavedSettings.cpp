#include "progress/SavedSettings.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/serialization/DotNetCollections.h"
#include "engine/serialization/Nrbf.h"
#include "progress/SaveGameFileFormat.h"

namespace glissade {
namespace {

namespace nrbf = engine::nrbf;

constexpr const char* kClassName = "UserSettings";

// The member's value, or `fallback` when the file's version of the class lacks it.
bool BoolMember(const nrbf::ClassObject& stored, std::string_view name, bool fallback) {
    const nrbf::Member* member = stored.Find(name);
    return member ? member->value.GetPrimitive(name).AsBoolean() : fallback;
}

}  // namespace

std::unique_ptr<UserSettings> SavedSettings::settings_;
std::filesystem::path SavedSettings::SettingsFilename = SavedSettings::kFileName;

UserSettings& SavedSettings::Settings() {
    if (!settings_)
        settings_ = std::make_unique<UserSettings>(LoadSettings());
    return *settings_;
}

void SavedSettings::SaveSettings(const UserSettings& settings) {
    // `settings` may be the shared instance itself; take the values before touching it.
    const UserSettings saved = settings;
    engine::WriteFileAtomic(SettingsFilename, Encode(saved));
    if (settings_) {
        *settings_ = saved;  // keeps references to the shared settings valid
    } else {
        settings_ = std::make_unique<UserSettings>(saved);
    }
}

void SavedSettings::UseDataFolder(const std::filesystem::path& folder) {
    SettingsFilename = folder / kFileName;
    settings_.reset();
}

std::string SavedSettings::Encode(const UserSettings& settings) {
    auto root = std::make_shared<nrbf::ClassObject>(kClassName, kGameLibraryName);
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
    if (stored.className != kClassName || dotnet::SimpleLibraryName(stored.libraryName) !=
                                              dotnet::SimpleLibraryName(kGameLibraryName)) {
        throw nrbf::FormatError(fmt::format("the file holds a {} of \"{}\", not the settings",
                                            stored.className, stored.libraryName));
    }
    const UserSettings defaults;
    UserSettings settings;
    settings.SoundOn = BoolMember(stored, "SoundOn", defaults.SoundOn);
    settings.ReviewRequested = BoolMember(stored, "ReviewRequested", defaults.ReviewRequested);
    return settings;
}

UserSettings SavedSettings::LoadSettings() {
    const auto bytes = engine::ReadFile(SettingsFilename);
    if (!bytes)
        return {};
    try {
        return Decode(*bytes);
    } catch (const std::exception& e) {
        // Play on with the defaults; the file stays as it is until the next change
        // replaces it.
        engine::log::Warning("{} is unreadable ({}); using the default settings",
                             SettingsFilename.string(), e.what());
        return {};
    }
}

}  // namespace glissade
