// The level codes and the editor's verdict in the browser's build, run by node: every shipped
// level gives the code the desktop gives (the pinned ones), and comes back from it; and how
// long the verdict of a 12 x 12 board takes in WebAssembly, a slice a frame as a page without
// threads searches it.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/ContentError.h"
#include "content/LevelCode.h"
#include "content/LevelFile.h"
#include "content/LiveVerdict.h"
#include "tests/support/TwelveSquareBoard.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
        return 2;
    }
    using namespace glissade;
    const std::filesystem::path levels = std::filesystem::path(argv[1]) / "levels";
    // The same codes as the desktop's tests pin (tests/content/LevelCodeTest.cpp).
    const std::pair<const char*, const char*> pinned[] = {
        {"first-flick", "1HgkDAAEAC0ZpcnN0IEZsaWNrAAAA_AEAAQAADwEGAA9DrxE"},
        {"grand-tour",
         "1PwgKABDgFgpHcmFuZCBUb3VyAAEAfH4ebn54fl4AATAQEBAwICAAAAADAwFSBwQFFwhVBQIECAAJBQQVACEFAg"
         "BOcbk"},
        {"finale",
         "1OQoIAQiIIAZGaW5hbGUAAABA4J9__vnnHwB_AwEADxgADyEADwoABxIBISIiIiMiJCIlIiYiJyIoIqiQvKg"},
    };
    int faults = 0;
    for (const auto& [name, code] : pinned) {
        const std::string made =
            EncodeLevelCode(LoadLevelFile(levels / (std::string(name) + ".toml"), 6));
        if (made != code) {
            fmt::print(stderr, "{}: {} here, {} on the desktop\n", name, made, code);
            ++faults;
        }
    }
    int levelsRead = 0;
    for (const auto& entry : std::filesystem::directory_iterator(levels)) {
        const LevelData level = LoadLevelFile(entry.path(), 6);
        const std::string code = EncodeLevelCode(level);
        try {
            if (EncodeLevelCode(DecodeLevelCode(code, 6)) != code) {
                fmt::print(stderr, "{}: its code does not come back the same\n",
                           entry.path().string());
                ++faults;
            }
        } catch (const ContentError& e) {
            fmt::print(stderr, "{}: {}\n", entry.path().string(), e.what());
            ++faults;
        }
        ++levelsRead;
    }
    for (const auto& [what, board] :
         {std::pair{"12 x 12 board", testing::TwelveSquareBoard()},
          std::pair{"open 12 x 12 board", testing::OpenTwelveSquareBoard()}}) {
        LiveVerdict live(LiveVerdict::Mode::Slices, VerdictSearch::kMostPositions);
        const auto start = std::chrono::steady_clock::now();
        live.Submit(board);
        int frames = 0;
        while (live.Searching()) {
            live.Update();
            ++frames;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        fmt::print("verdict of the {}: \"{}\" in {:.2f} s of search, {} frames of {:.0f} ms\n",
                   what, live.Current().Line(), took.count(), frames,
                   LiveVerdict::kSliceMilliseconds);
    }
    fmt::print("{} levels read and coded, {} faults\n", levelsRead, faults);
    return faults == 0 ? 0 : 1;
}
