// Multicast actions: adding and removing handlers while the action runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Action.h"

using engine::Action;

namespace {

// Records what a multicast action calls, and in what order, while its handlers change it from
// inside a call. The fixture's handlers log their name joined to the argument, so "a" called with
// 1 logs "a1", and only then run an optional extra step, where a test removes, adds, clears,
// invokes again or throws. Comparing the whole log shows a missing, extra or misplaced call.
struct Actions : ::testing::Test {
    Action<int> action;
    std::vector<std::string> calls;
    Action<int>::Handle add(const std::string& name, std::function<void()> also = {}) {
        return action.add([this, name, also](int v) {
            calls.push_back(name + std::to_string(v));
            if (also) also();
        });
    }
};

TEST_F(Actions, RunsHandlersInOrderWithTheArgument) {
    add("a");
    add("b");
    action(1);
    action.invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
    EXPECT_EQ(action.size(), 2u);
}

TEST_F(Actions, HandlerThatRemovesItselfRunsOnce) {
    Action<int>::Handle self = 0;
    add("a");
    // Captured by reference because the handle exists only once add returns; it is read later,
    // when "b" runs.
    self = add("b", [&] { action.remove(self); });
    add("c");
    action(1);
    action(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(action.size(), 2u);
}

TEST_F(Actions, RemovingALaterHandlerStopsItAtOnce) {
    Action<int>::Handle later = 0;
    add("a", [&] { action.remove(later); });
    later = add("b");
    add("c");
    action(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1"}));
}

TEST_F(Actions, HandlerAddedWhileRunningWaitsForTheNextInvoke) {
    bool added = false;
    add("a", [&] {
        // Without the flag the second invoke would register another "new".
        if (!added) add("new");
        added = true;
    });
    add("b");
    action(1);
    action(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2", "b2", "new2"}));
}

TEST_F(Actions, ClearWhileRunning) {
    add("a", [&] { action.clear(); });
    add("b");
    action(1);
    action(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    EXPECT_TRUE(action.empty());
}

TEST_F(Actions, RemoveByOwner) {
    int owner = 0;
    action.add([&](int) { calls.push_back("owned"); }, &owner);
    add("free");
    action.removeOwner(&owner);
    action.removeOwner(nullptr); // removes nothing
    action(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"free0"}));
}

TEST_F(Actions, NestedInvokeSeesTheSameHandlers) {
    int depth = 0;
    add("a", [&] {
        // Only the outermost call invokes again; without the depth check this would recurse
        // without end. The nested run finishes inside "a", so "b9" comes before "b1".
        if (depth++ == 0) action(9);
    });
    add("b");
    action(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a9", "b9", "b1"}));
}

TEST_F(Actions, ThrowingHandlerLeavesTheActionUsable) {
    Action<int>::Handle h = add("a", [] { throw std::runtime_error("x"); });
    add("b");
    // The exception reaches the caller and ends this invoke, so "b" does not log "b1".
    EXPECT_THROW(action(1), std::runtime_error);
    action.remove(h);
    action(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b2"}));
    EXPECT_EQ(action.size(), 1u);
}

} // namespace
