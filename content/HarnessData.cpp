/*
 * Loads what the test harness plays. The settings in testing.toml are parsed and checked first,
 * with canary names resolved against the level catalogue, and then the three recording folders are
 * read as raw text. Any bad setting, unknown level or recording that cannot be read ends the whole
 * load with a ContentError, so a caller never gets half-filled data.
 */
#include "content/HarnessData.h"

#include <fmt/format.h>

#include <algorithm>

#include "content/TomlReading.h"
#include "engine/io/Files.h"

namespace glissade {

using namespace toml_reading;

namespace {

std::vector<RecordingText> ReadGroup(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return {};
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json" && entry.is_regular_file(error))
            files.push_back(entry.path());
    }
    // Directory iteration has no defined order, so sorting the paths is what makes the order of a
    // group the same on every run and machine.
    std::sort(files.begin(), files.end());
    std::vector<RecordingText> group;
    for (const auto& file : files) {
        engine::FileRead read = engine::ReadFileLimited(file, kMaxRecordingBytes);
        if (!read.Ok())
            throw ContentError(file, "the recording " + read.Describe());
        group.push_back({file.filename().string(), std::move(read.bytes)});
    }
    return group;
}

}  // namespace

HarnessData LoadHarnessData(const std::filesystem::path& contentFolder,
                            const std::filesystem::path& recordingsFolder,
                            const LevelManager& catalogue) {
    HarnessData data;
    const std::filesystem::path file = contentFolder / "testing.toml";
    const toml::table root = ParseFile(file);
    CheckKeys(file, root, {"canaryLevels", "sendReportMinutes"}, "the harness settings");
    // Without the key the default of 60 from HarnessData stays. The upper bound is one day in
    // minutes, and checking the range before the cast keeps the value within an int.
    if (const toml::node* minutes = root.get("sendReportMinutes")) {
        const auto value = minutes->value<std::int64_t>();
        if (!value || *value < 1 || *value > 24 * 60)
            Fail(file, *minutes, "'sendReportMinutes' must be a whole number from 1 to 1440");
        data.sendReportMinutes = static_cast<int>(*value);
    }
    if (const toml::node* canaries = root.get("canaryLevels")) {
        const toml::array* list = canaries->as_array();
        if (!list)
            Fail(file, *canaries, "'canaryLevels' must be a list of level names");
        for (const toml::node& node : *list) {
            const auto name = node.value<std::string>();
            if (!name)
                Fail(file, node, "'canaryLevels' must be a list of level names");
            // The name must match a catalogue entry exactly. The entry is copied into the result,
            // and a name listed twice is kept twice.
            const auto level =
                std::find_if(catalogue.levels.begin(), catalogue.levels.end(),
                             [&](const SceneReference& l) { return l.levelName == *name; });
            if (level == catalogue.levels.end())
                Fail(file, node, fmt::format("no level named '{}' in the catalogue", *name));
            data.canaryLevels.push_back(*level);
        }
    }
    data.completeRecordings = ReadGroup(recordingsFolder / "complete");
    data.stressTestRecordings = ReadGroup(recordingsFolder / "stress");
    data.canaryRecordings = ReadGroup(recordingsFolder / "canary");
    return data;
}

}  // namespace glissade
