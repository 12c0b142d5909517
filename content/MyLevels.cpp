/*
 * Keeps a folder of level files and gives them out as levels. List reads the folder afresh at each
 * call, so Holding, and through it Find, Save, Rename, Duplicate and Delete, work from the files
 * as they stand on disk at that moment. Save, Rename and Duplicate end in Write, which checks that
 * the text reads back before it touches the folder. Levels are told apart by guid, while a new
 * file takes its name from the level's name, with a number added where that is taken.
 */
#include "content/MyLevels.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "content/ContentError.h"
#include "content/LevelCode.h"
#include "content/LevelText.h"
#include "engine/io/Device.h"
#include "engine/io/Files.h"

namespace glissade {

namespace {

// What stands at a path, without following a link: only a regular file is a level file.
bool RegularFileAt(const std::filesystem::path& path) {
    // With an error_code the call does not throw. A path that cannot be looked at gets a type
    // other than regular, so it counts as no level file.
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() ==
           std::filesystem::file_type::regular;
}

bool NothingAt(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    // A link whose target is missing still counts as something there, since the link itself is
    // looked at.
    return status.type() == std::filesystem::file_type::not_found;
}

std::string KindOf(const std::filesystem::path& path) {
    // Words for the messages of List and Write. Both ask only after RegularFileAt has said no, so
    // the default has no regular file to deal with.
    std::error_code error;
    switch (std::filesystem::symlink_status(path, error).type()) {
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::symlink:
            return "a link";
        default:
            return "no regular file";
    }
}

}  // namespace

MyLevels::MyLevels(const std::filesystem::path& dataFolder, int schemeCount)
    : folder_(dataFolder / kFolderName), schemeCount_(schemeCount) {}

MyLevels::Listing MyLevels::List() const {
    Listing listing;
    std::error_code error;
    if (!std::filesystem::is_directory(folder_, error))
        return listing;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& path = it->path();
        // The extension must match exactly, so "a.TOML" is passed over without a message, as is a
        // name that begins with a dot.
        if (path.extension() != ".toml" || path.filename().string().starts_with("."))
            continue;
        files.push_back(path);
        // The cap counts files by name, before they are read, so refused ones use it up too.
        if (files.size() >= kMostFiles)
            break;
    }
    // This order survives the stable sort by title below: two levels with the same title stay in
    // the order of their files.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        if (!RegularFileAt(file)) {
            listing.refused.push_back(fmt::format("{}: {}, not a level file; it is left alone",
                                                  file.string(), KindOf(file)));
            continue;
        }
        try {
            listing.levels.push_back(LoadLevelFile(file, schemeCount_));
        } catch (const ContentError& e) {
            // One bad file costs one message, and the rest are still read. Only ContentError is
            // caught here; another exception leaves List.
            listing.refused.push_back(e.what());
        }
    }
    std::stable_sort(listing.levels.begin(), listing.levels.end(),
                     [](const auto& a, const auto& b) {
                         return a.reference.levelTitle < b.reference.levelTitle;
                     });
    return listing;
}

std::optional<LevelData> MyLevels::Holding(const std::string& guid) const {
    // The loop's hold on the levels member keeps the whole temporary Listing alive until the loop
    // ends, so moving a level out of it is sound. If two files hold the same guid, the first by
    // title, then by file, is taken.
    for (LevelData& level : List().levels) {
        if (level.reference.guid == guid)
            return std::move(level);
    }
    return std::nullopt;
}

std::optional<LevelData> MyLevels::Find(const std::string& guid) const {
    return Holding(guid);
}

std::optional<LevelData> MyLevels::FindSame(const LevelData& level) const {
    std::string code;
    try {
        code = EncodeLevelCode(level);
    } catch (const ContentError&) {
        return std::nullopt;  // no code: no level of the folder has the same
    }
    for (LevelData& kept : List().levels) {
        // Caught inside the loop, so that a kept level without a code is passed over and the
        // search goes on.
        try {
            if (EncodeLevelCode(kept) == code)
                return std::move(kept);
        } catch (const ContentError&) {
        }
    }
    return std::nullopt;
}

std::filesystem::path MyLevels::FreeFileFor(const std::string& name) const {
    // The first try has no number: "cave" gives cave.toml, then cave-2.toml, then cave-3.toml. A
    // folder or a link of that name counts as taken too.
    for (int n = 1;; ++n) {
        const std::filesystem::path file =
            folder_ / (n == 1 ? name + ".toml" : fmt::format("{}-{}.toml", name, n));
        if (NothingAt(file))
            return file;
    }
}

LevelData MyLevels::Write(LevelData level, const std::filesystem::path& file) {
    // The order matters: a level that cannot be written as text or read back throws here, before
    // the folder is made or an existing file replaced.
    const std::string text = WriteLevelText(level);
    // What is written must read back as the level it is.
    LevelData saved = ParseLevel(text, file, schemeCount_, LevelUse::Play);
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error)
        throw std::runtime_error(
            fmt::format("cannot make the folder {}: {}", folder_.string(), error.message()));
    // Two cases pass: nothing at the path, or a regular file, which is then written over.
    if (!NothingAt(file) && !RegularFileAt(file))
        throw std::runtime_error(fmt::format("{} is {}, not a level file: it is left alone",
                                             file.string(), KindOf(file)));
    engine::WriteFileAtomic(file, text);
    saved.file = file;
    return saved;
}

LevelData MyLevels::Save(const LevelData& level) {
    if (const std::optional<LevelData> held = Holding(level.reference.guid))
        return Write(level, held->file);
    return Write(level, FreeFileFor(level.reference.levelName));
}

LevelData MyLevels::Rename(const std::string& guid, const std::string& title) {
    std::optional<LevelData> level = Holding(guid);
    if (!level)
        throw std::runtime_error("no level of yours has that guid");
    const std::filesystem::path old = level->file;
    level->reference.levelTitle = title;
    level->reference.levelName = LevelNameFromTitle(title);
    // A level in cave.toml whose new name is still "cave" is written in place. FreeFileFor would
    // find its own file taken and move it to cave-2.toml.
    if (level->reference.levelName + ".toml" == old.filename().string())
        return Write(*level, old);
    // The new file is written before the old one goes, so a failed write throws while the old file
    // still holds the level.
    const LevelData saved = Write(*level, FreeFileFor(level->reference.levelName));
    std::error_code error;
    if (RegularFileAt(old))
        std::filesystem::remove(old, error);
    return saved;
}

LevelData MyLevels::Duplicate(const std::string& guid) {
    std::optional<LevelData> level = Holding(guid);
    if (!level)
        throw std::runtime_error("no level of yours has that guid");
    // The copy needs its own guid before it is written, or Holding would find two files for one
    // guid.
    level->reference.guid = engine::NewGuid();
    level->reference.levelTitle += " (copy)";
    level->reference.levelName = LevelNameFromTitle(level->reference.levelTitle);
    return Write(*level, FreeFileFor(level->reference.levelName));
}

bool MyLevels::Delete(const std::string& guid) {
    const std::optional<LevelData> level = Holding(guid);
    if (!level || !RegularFileAt(level->file))
        return false;
    std::error_code error;
    // remove gives false without an error when the file has vanished since the check above, hence
    // the second wording of the message.
    if (!std::filesystem::remove(level->file, error) || error)
        throw std::runtime_error(fmt::format("cannot remove {}: {}", level->file.string(),
                                             error ? error.message() : "it is gone"));
    return true;
}

}  // namespace glissade
