/*
 * Checks how NearNames turns a typed name into suggestions, with a table of slips and fragments
 * and then a pair listed with the closer name last.
 */
#include "play/LevelLoading.h"

#include <gtest/gtest.h>

namespace glissade {
namespace {

TEST(NearNames, FindsSlipsBeginningsAndPartsClosestFirstUpToFive) {
    // Six stage names, one more than the limit of five: "stage-7" is one character away from each,
    // so the tie keeps list order and "stage-6" drops out.
    const std::vector<std::string> names = {"first-flick", "long-haul", "twin-targets", "turnstile",
                                            "wormhole",    "wet-paint", "stage-1",      "stage-2",
                                            "stage-3",     "stage-4",   "stage-5",      "stage-6"};
    struct Case {
        const char* typed;
        // The whole answer in order, since vectors are compared: an extra name or a swapped pair
        // fails.
        std::vector<std::string> near;
    };
    const Case cases[] = {
        {"wormhol", {"wormhole"}},
        {"WORMHOLE", {"wormhole"}},
        {"trunstile", {"turnstile"}},
        {"first", {"first-flick"}},
        {"targets", {"twin-targets"}},
        {"long-haul-2", {"long-haul"}},
        {"stage-7", {"stage-1", "stage-2", "stage-3", "stage-4", "stage-5"}},
        {"zzz", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearNames(c.typed, names), c.near) << c.typed;
    // The closer name first, whatever the order of the list.
    EXPECT_EQ(NearNames("wet-pain", {"wet-plain-x", "wet-paint"}).front(), "wet-paint");
}

}  // namespace
}  // namespace glissade
