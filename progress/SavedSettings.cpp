/*
 * Converts the settings to and from a binary-formatter stream and keeps that stream in a file.
 * Write() encodes and then replaces the file; Load() reads with a size limit, decodes, and turns
 * read and decoding failures into defaults. Decode() itself throws, so code that calls it directly
 * must handle a bad stream.
 */
#include "progress/SavedSettings.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/io/Files.h"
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

}  // namespace

// Encoding finishes before the file is touched, so an encoding error leaves the old file in place.
void SavedSettings::Write(const std::filesystem::path& file, const UserSettings& settings) {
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
    // Play on with the defaults; a damaged file stays as it is until the next change
    // replaces it. No file is a first run.
    const engine::FileRead read = engine::ReadFileLimited(file, nrbf::ReadLimits{}.maxBytes);
    // Returns the defaults without a warning, since a missing file is normal.
    if (read.error == engine::FileReadError::Missing)
        return {};
    if (!read.Ok()) {
        engine::log::Warning("{} {}; using the default settings", file.string(), read.Describe());
        return {};
    }
    // Covers the class check as well as malformed data; either way the caller gets a complete set
    // of defaults, never a half-decoded one.
    try {
        return Decode(read.bytes);
    } catch (const std::exception& e) {
        engine::log::Warning("{} is unreadable ({}); using the default settings", file.string(),
                             engine::Printable(e.what()));
        return {};
    }
}

}  // namespace glissade
