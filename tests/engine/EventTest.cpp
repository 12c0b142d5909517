/*
 * Checks Event's calling order when a handler removes itself partway through a Raise.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"

namespace {

TEST(Event, HandlersRunInOrderAndMayUnsubscribeWhileCalled) {
    engine::Event<int> event;
    event.Raise(1);  // nobody listens: nothing happens
    std::vector<int> calls;
    engine::Event<int>::Token first = 0;
    first = event.Subscribe([&](int v) {
        calls.push_back(v * 10 + 1);
        event.Unsubscribe(first);
    });
    event.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    event.Raise(1);
    event.Raise(2);
    // Raise(1) gives 1 * 10 + 1 and 1 * 10 + 2; by Raise(2) only the second handler is left,
    // giving 22.
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 22}));
    EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
