// libFuzzer target: the collector's check of a statistics post (what anyone may send to
// /Log). It never fails otherwise than with a reason; a post it takes, written again as the
// game writes it, is taken again with the same figures.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "stats/StatsPost.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const glissade::stats::PostCheck check = glissade::stats::CheckPost(body);
    if (!check.post) {
        if (check.reason.empty() || check.reason.find('\n') != std::string::npos)
            __builtin_trap();
        return 0;
    }
    const glissade::stats::StatsPost& post = *check.post;
    std::string again = "_Device, " + post.device + "\n_AppVersion, " + post.appVersion +
                        "\n_User, " + post.player + "\n";
    for (const auto& level : post.levels)
        again += "'" + level.level + "', " + std::to_string(level.starts) + ", " +
                 std::to_string(level.moves) + ", " + std::to_string(level.seconds) + ", " +
                 std::to_string(level.totalSeconds) + "\n";
    if (again.size() > glissade::stats::kMaxPostBytes)
        return 0;  // the spaces written may be more than the input had
    const glissade::stats::PostCheck reread = glissade::stats::CheckPost(again);
    if (!reread.post || reread.post->player != post.player ||
        reread.post->levels.size() != post.levels.size())
        __builtin_trap();
    for (std::size_t i = 0; i < post.levels.size(); ++i) {
        const auto& a = post.levels[i];
        const auto& b = reread.post->levels[i];
        if (a.level != b.level || a.starts != b.starts || a.moves != b.moves ||
            a.seconds != b.seconds || a.totalSeconds != b.totalSeconds)
            __builtin_trap();
    }
    return 0;
}
