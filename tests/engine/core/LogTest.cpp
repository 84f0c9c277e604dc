// The diagnostic log keeps lines for reports until they are taken.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Background.h"
#include "engine/core/Log.h"

using engine::Log;

namespace {

// Checks that the log, a buffer shared by the whole process and therefore cleared at the start of
// each test, returns lines in order, empties when taken, stays bounded and loses nothing written
// from two threads.
TEST(DiagnosticLog, CapturedInOrderAndTaken) {
    Log::clear();
    Log::info("one");
    Log::warning("two");
    Log::write(Log::Level::Info, "three");
    EXPECT_EQ(Log::lines(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(Log::take(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(Log::take().empty()) << "taking empties the buffer";
    Log::info("four");
    EXPECT_EQ(Log::take(), std::vector<std::string>{"four"});
}

TEST(DiagnosticLog, RunawayLogDropsItsOldestLines) {
    Log::clear();
    for (int i = 0; i <= 100000; ++i) Log::info(std::to_string(i));
    const auto lines = Log::take();
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 100000u);
    EXPECT_EQ(lines.back(), "100000");
    // If 0 was dropped, the front is 1 and the size 100000, and 1 + 100000 - 1 gives 100000; a gap
    // in the middle would make the sum too small.
    EXPECT_EQ(std::stoi(lines.front()) + static_cast<int>(lines.size()) - 1, 100000) << "a contiguous tail is kept";
}

TEST(DiagnosticLog, LinesFromWorkerThreadsAllArrive) {
    if (!engine::kHasThreads) GTEST_SKIP() << "this build has no threads";
    Log::clear();
    auto writer = [](const char* who) {
        for (int i = 0; i < 5000; ++i) Log::info(who);
    };
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    const auto lines = Log::take();
    // 10,000 lines stay well below the 100,000 of the test above, so none may be dropped.
    EXPECT_EQ(lines.size(), 10000u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "a"), 5000);
}

} // namespace
