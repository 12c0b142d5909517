/*
 * Keeps a count of completions and a fewest-moves figure for each level guid, and turns them into
 * JSON text and back. Load hands the file's text to Decode and notes in writable_ whether the file
 * may be replaced. After that the map in memory leads: RecordCompletion and Forget change it first
 * and then write it out whole through Save, so a failed write leaves the change in memory.
 */
#include "progress/MyLevelResults.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/io/Files.h"
#include "progress/OwnFile.h"

namespace glissade {

namespace {

constexpr long long kMost = 1000000;  // beyond any real count: a damaged file

int CountIn(const nlohmann::json& value, const std::string& guid, const char* what) {
    // The type is tested first, so that text or a fraction gets this error and not the library's
    // own. The range is tested in long long before the value is narrowed to int: 5000000000 is
    // refused, while 0 and 1000000 pass.
    if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > kMost)
        throw std::runtime_error(
            fmt::format("the {} of {} is no count", what, engine::Printable(guid)));
    return value.get<int>();
}

}  // namespace

MyLevelResults::MyLevelResults(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<MyLevelResults::Result> MyLevelResults::Of(const std::string& levelGuid) const {
    if (const auto it = results_.find(levelGuid); it != results_.end())
        return it->second;
    return std::nullopt;
}

bool MyLevelResults::RecordCompletion(const std::string& levelGuid, int moves) {
    // Adds an entry of zeros for a level not seen before. Its completions of 0 marks that no best
    // exists yet; compared with the best of 0 alone, a first solve could never count as better.
    // Solves in 8, 6 and 7 moves give true, true and false, and leave 3 completions with a best of
    // 6.
    Result& result = results_[levelGuid];
    const bool better = result.completions == 0 || moves < result.best;
    ++result.completions;
    if (better)
        result.best = moves;
    Save();
    return better;
}

void MyLevelResults::Forget(const std::string& levelGuid) {
    if (results_.erase(levelGuid) > 0)
        Save();
}

std::string MyLevelResults::Encode() const {
    nlohmann::ordered_json root;
    // Set even when there are no results, because Decode refuses a file without this object.
    root["levels"] = nlohmann::ordered_json::object();
    for (const auto& [guid, result] : results_)
        root["levels"][guid] = {{"completions", result.completions}, {"best", result.best}};
    return root.dump(2) + "\n";
}

MyLevelResults MyLevelResults::Decode(const std::string& text, std::filesystem::path file) {
    const nlohmann::json root = nlohmann::json::parse(text);  // throws for broken JSON
    if (!root.is_object())
        throw std::runtime_error("the file holds no object");
    const auto levels = root.find("levels");
    if (levels == root.end() || !levels->is_object())
        throw std::runtime_error("the file has no object 'levels'");
    MyLevelResults results(std::move(file));
    for (const auto& [guid, entry] : levels->items()) {
        // The keys are checked before entry[...] reads them, as indexing a const JSON object needs
        // the key to be there. One bad entry throws away the whole file's results, not just its
        // own.
        if (!entry.is_object() || !entry.contains("completions") || !entry.contains("best"))
            throw std::runtime_error(
                fmt::format("the results of {} are no results", engine::Printable(guid)));
        Result result;
        result.completions = CountIn(entry["completions"], guid, "completions");
        result.best = CountIn(entry["best"], guid, "best");
        results.results_[guid] = result;
    }
    return results;
}

void MyLevelResults::Save() const {
    SaveOwnFile(file_, writable_, Encode());
}

MyLevelResults MyLevelResults::Load(const std::filesystem::path& file) {
    MyLevelResults results(file);
    // When Decode throws, the assignment never happens and results stays empty but bound to the
    // file. When it succeeds, the assignment replaces the whole record, writable_ included, so the
    // answer is held in a local and set afterwards.
    const bool writable = LoadOwnFile(
        file, kMaxFileBytes, "the results of your own levels", Unreadable::WriteOverAFile,
        [&](const std::string& text) { results = Decode(text, file); });
    results.writable_ = writable;
    return results;
}

}  // namespace glissade
