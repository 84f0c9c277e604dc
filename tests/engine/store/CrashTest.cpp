#include "engine/store/KeyValueStore.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::KeyValueStore;

// The value written under key i, cycling through the three types.
void writeValue(KeyValueStore& s, const std::string& key, std::int32_t i) {
    switch (i % 3) {
    case 0: s.setInt(key, i * 31); break;
    case 1: s.setFloat(key, static_cast<float>(i) * 0.5f); break;
    default: s.setString(key, "value " + std::to_string(i)); break;
    }
}

void expectValue(const KeyValueStore& s, const std::string& key, std::int32_t i) {
    switch (i % 3) {
    case 0: EXPECT_EQ(s.getInt(key), i * 31) << key; break;
    case 1: EXPECT_EQ(s.getFloat(key), static_cast<float>(i) * 0.5f) << key; break;
    default: EXPECT_EQ(s.getString(key), "value " + std::to_string(i)) << key; break;
    }
}

std::string keyFor(int round, std::int32_t i) { return "round" + std::to_string(round) + "/key" + std::to_string(i); }

// The child writes keys forever and reports each one only after its set has
// returned; the parent kills it with SIGKILL at a random moment. Every report
// that reached the pipe must be in the store afterwards.
TEST(KeyValueStoreCrash, SigkilledWriterKeepsEveryReturnedWrite) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "a page has no processes to kill";
#endif
    TempDir dir;
    const auto file = dir / "progress.db";
    std::mt19937 rng(12345);
    std::set<std::pair<int, std::int32_t>> reported;

    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto s = KeyValueStore::open(file);
            if (!s->persistent()) _exit(3);
            for (std::int32_t i = 0; i < 10'000'000; ++i) {
                writeValue(*s, keyFor(round, i), i);
                s->setInt("counter", i);  // one key overwritten all the time
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
            _exit(0);
        }
        close(fds[1]);

        const std::size_t killAfter = 20 + rng() % 400;
        const unsigned delayUs = rng() % 3000;
        std::string bytes;
        char buf[4096];
        bool killed = false;
        std::int32_t last = -1;
        for (;;) {
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // EOF: the child is gone and the pipe drained
            bytes.append(buf, static_cast<std::size_t>(n));
            if (!killed && bytes.size() / sizeof(std::int32_t) >= killAfter) {
                usleep(delayUs);
                kill(pid, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended on its own, status " << status;

        for (std::size_t off = 0; off + sizeof(std::int32_t) <= bytes.size(); off += sizeof(std::int32_t)) {
            std::int32_t i;
            std::memcpy(&i, bytes.data() + off, sizeof i);
            reported.insert({round, i});
            last = i;
        }
        ASSERT_GE(last, 0);

        auto s = KeyValueStore::open(file);
        ASSERT_TRUE(s->persistent());
        for (const auto& [r, i] : reported) expectValue(*s, keyFor(r, i), i);
        // The counter was set before key `last` was reported, and at most one
        // more write can have landed before the kill.
        EXPECT_GE(s->getInt("counter"), last);
        EXPECT_LE(s->getInt("counter"), last + 1);
        if (HasFailure()) return;
    }
}

} // namespace
