#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "progress/SaveGameFile.h"

namespace {

using namespace glissade;

// A folder of its own under the system's temporary folder, removed afterwards.
struct BenchFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("glissade-bench-" + std::to_string(std::random_device()()));
    BenchFolder() { std::filesystem::create_directories(path); }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The start-up read of a save of many played levels.
void BM_LoadAPlayedSave(benchmark::State& state) {
    const BenchFolder folder;
    SaveGameFile save(folder.path / "gameSave.save");
    for (int i = 0; i < 200; ++i) {
        SceneReference level;
        level.guid = "level-" + std::to_string(i);
        level.levelName = "Level " + std::to_string(i);
        save.LevelStarted(level);
        save.LevelCompleted(level, i, 10 * i);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveGameFile::Load(save.SaveLocation()));
}
BENCHMARK(BM_LoadAPlayedSave)->Unit(benchmark::kMicrosecond);

// A 1 GiB file in the save's place is turned down by its size, never read: the start costs
// what an ordinary one does, in time and in memory.
void BM_LoadAHugeSave(benchmark::State& state) {
    const BenchFolder folder;
    const std::filesystem::path file = folder.path / "gameSave.save";
    std::ofstream(file, std::ios::binary).put('\0');
    std::filesystem::resize_file(file, std::uintmax_t{1} << 30);
    engine::log::SetMinimumLevel(engine::log::Level::Error);  // one warning per load
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveGameFile::Load(file));
    engine::log::SetMinimumLevel(engine::log::Level::Info);
}
BENCHMARK(BM_LoadAHugeSave)->Unit(benchmark::kMicrosecond);

}  // namespace
