/*
 * Holds the fewest moves per level guid and the level solved last, and turns both into JSON text
 * and back. Load fills the record through Decode and stores whether its file may be replaced;
 * RecordCompletion then updates the memory and writes everything through Save. The par checks only
 * read the record.
 */
#include "progress/PlayerBests.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/io/Files.h"
#include "progress/OwnFile.h"

namespace glissade {

namespace {

// A best that no level can need; anything above it is a damaged file.
constexpr int kMostMoves = 1000000;

}  // namespace

PlayerBests::PlayerBests(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<int> PlayerBests::Best(const std::string& levelGuid) const {
    if (auto it = bests_.find(levelGuid); it != bests_.end())
        return it->second;
    return std::nullopt;
}

bool PlayerBests::RecordCompletion(const std::string& levelGuid, int moves) {
    const std::optional<int> before = Best(levelGuid);
    const bool better = !before || moves < *before;
    // Solving the last level again without improving changes neither field, so the write is
    // skipped. With a best of 6, a solve in 7 right after one of the same level returns here;
    // after another level it still saves, because last_ changes, and gives false.
    if (!better && last_ == levelGuid)
        return false;  // nothing new to write
    if (better)
        bests_[levelGuid] = moves;
    last_ = levelGuid;
    Save();
    return better;
}

bool PlayerBests::AtPar(std::optional<int> best, int par) {
    // The best is tested before it is dereferenced, and a par of 0 or less counts as no par. For a
    // par of 6, a best of 6 is at par and 7 is not.
    return best && par > 0 && *best <= par;
}

int PlayerBests::LevelsAtPar(const std::vector<SceneReference>& levels) const {
    int count = 0;
    // A level listed twice is counted twice, and one never solved has no best and is not counted.
    for (const SceneReference& level : levels)
        if (AtPar(Best(level.guid), level.par))
            ++count;
    return count;
}

std::string PlayerBests::Encode() const {
    nlohmann::ordered_json root;
    root["bests"] = nlohmann::ordered_json::object();
    for (const auto& [guid, moves] : bests_)
        root["bests"][guid] = moves;
    // Left out until a level has been solved; Decode takes a missing key as none, but refuses one
    // that is not a string.
    if (last_)
        root["last"] = *last_;
    return root.dump(2) + "\n";
}

PlayerBests PlayerBests::Decode(const std::string& text, std::filesystem::path file) {
    const nlohmann::json root = nlohmann::json::parse(text);  // throws for broken JSON
    if (!root.is_object())
        throw std::runtime_error("the file holds no object");
    PlayerBests bests(std::move(file));
    const auto list = root.find("bests");
    if (list == root.end() || !list->is_object())
        throw std::runtime_error("the file has no object 'bests'");
    for (const auto& [guid, moves] : list->items()) {
        // The integer test comes first, then the range in long long, so a figure too large for int
        // is refused before get<int>() could cut it short.
        if (!moves.is_number_integer() || moves.get<long long>() < 0 ||
            moves.get<long long>() > kMostMoves)
            throw std::runtime_error(
                fmt::format("the best of {} is no count of moves", engine::Printable(guid)));
        bests.bests_[guid] = moves.get<int>();
    }
    // The guid is taken as it stands, without checking that it has a best in the list.
    if (const auto last = root.find("last"); last != root.end()) {
        if (!last->is_string())
            throw std::runtime_error("'last' is no level");
        bests.last_ = last->get<std::string>();
    }
    return bests;
}

void PlayerBests::Save() const {
    SaveOwnFile(file_, writable_, Encode());
}

PlayerBests PlayerBests::Load(const std::filesystem::path& file) {
    PlayerBests bests(file);
    // A failed Decode leaves the empty record made above in place. A successful one replaces it
    // whole, so writable_ is set only after the load.
    const bool writable =
        LoadOwnFile(file, kMaxFileBytes, "the best results", Unreadable::WriteOverAFile,
                    [&](const std::string& text) { bests = Decode(text, file); });
    bests.writable_ = writable;
    return bests;
}

}  // namespace glissade
