// The store on real file systems that refuse it something: a full disk, a
// file of another owner, a read-only mount. None of these is damage: the
// file must stay exactly where and what it was.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace {

using engine::KeyValueStore;
namespace fs = std::filesystem;

std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) out.insert(e.path().filename().string());
    return out;
}

bool anyLine(const std::vector<std::string>& lines, std::initializer_list<const char*> parts) {
    for (const auto& line : lines) {
        bool all = true;
        for (const char* p : parts) all = all && line.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

// Mounts made by these tests live in a mount namespace of this process
// alone, so they vanish with it even if a test dies half-way.
bool privateMounts(std::string& why) {
    static int state = 0;  // 0 untried, 1 ready, -1 impossible
    static std::string reason;
    if (state == 0) {
        if (unshare(CLONE_NEWNS) != 0) reason = std::string("cannot make a mount namespace: ") + std::strerror(errno);
        else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            reason = std::string("cannot make mounts private: ") + std::strerror(errno);
        state = reason.empty() ? 1 : -1;
    }
    why = reason;
    return state == 1;
}

// Writes a file until the file system is full.
void fillDisk(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::string chunk(4096, 'x');
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    for (std::size_t n = 512; n > 0; n /= 2)
        while (::write(fd, chunk.data(), n) > 0) {
        }
    ::close(fd);
}

int damagedCopies(const fs::path& dir) {
    int n = 0;
    for (const auto& name : listing(dir)) n += name.find(".damaged") != std::string::npos;
    return n;
}

TEST(StoreOnRealFileSystems, FullDiskKeepsTheFileAndSavesOnceThereIsRoom) {
    std::string why;
    if (!privateMounts(why)) GTEST_SKIP() << why;
    TempDir dir;
    if (mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=512k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
    const fs::path file = dir / "progress.db";
    {
        auto s = KeyValueStore::open(file);
        ASSERT_TRUE(s->persistent());
        s->setInt("cointPlayer", 5000);
        s->setString("name", "Sir Banner");
    }
    const std::string before = readFile(file);

    fillDisk(dir / "filler");
    engine::Log::take();
    {
        // Opening on a full disk: the progress reads, nothing moves.
        auto s = KeyValueStore::open(file);
        EXPECT_EQ(s->getInt("cointPlayer"), 5000);
        EXPECT_EQ(s->getString("name"), "Sir Banner");
        EXPECT_EQ(damagedCopies(dir.path()), 0);
        // Writes fail while the disk is full, and the value stays readable.
        bool saved = true;
        for (int i = 0; i < 200 && saved; ++i) saved = s->setString("big" + std::to_string(i), std::string(4000, 'b'));
        EXPECT_FALSE(saved) << "the disk never filled up";
        EXPECT_TRUE(s->setInt("cointPlayer", 5100) == false || s->persistent());
        EXPECT_EQ(s->getInt("cointPlayer"), 5100);
        EXPECT_GT(s->unsaved(), 0u);

        fs::remove(dir / "filler");
        EXPECT_TRUE(s->retrySaving());
        EXPECT_EQ(s->unsaved(), 0u);
    }
    EXPECT_EQ(damagedCopies(dir.path()), 0);
    const auto log = engine::Log::take();
    EXPECT_FALSE(anyLine(log, {"damaged"}));
    auto s = KeyValueStore::open(file);
    EXPECT_TRUE(s->persistent());
    EXPECT_EQ(s->getInt("cointPlayer"), 5100);
    EXPECT_EQ(s->getString("name"), "Sir Banner");
    (void)before;
    s.reset();
    umount2(dir.path().c_str(), MNT_DETACH);
}

// Runs `body` in a child with the rights of an ordinary user; its exit code
// is the number of failed checks (or 100 + reason when it could not start).
int asOtherUser(uid_t uid, const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(uid) != 0 || setuid(uid) != 0) _exit(101);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

TEST(StoreOnRealFileSystems, AFileOfAnotherOwnerIsLeftAsItIs) {
    TempDir dir;
    const fs::path home = dir / "home";
    fs::create_directories(home);
    const fs::path file = home / "progress.db";
    KeyValueStore::open(file)->setInt("cointPlayer", 5000);
    const std::string before = readFile(file);
    const auto filesBefore = listing(home);

    // The player's folder, but a file they may not read (as after one run
    // with sudo).
    constexpr uid_t kPlayer = 65534;
    auto check = [&]() {
        int failures = 0;
        engine::Log::take();
        auto s = KeyValueStore::open(file);
        failures += s->persistent();
        failures += s->getInt("cointPlayer") != 0 && s->getInt("cointPlayer") != 5000;
        s->setInt("cointPlayer", 1);
        s.reset();
        const auto log = engine::Log::take();
        failures += !anyLine(log, {"progress.db", "left as it is"});
        failures += anyLine(log, {"damaged"});
        return failures;
    };
    if (geteuid() == 0) {
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        ASSERT_EQ(chown(home.c_str(), kPlayer, kPlayer), 0);
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
        const int r = asOtherUser(kPlayer, check);
        if (r == 101) GTEST_SKIP() << "cannot drop to another user";
        EXPECT_EQ(r, 0) << "failed checks in the player's process";
    } else {
        ASSERT_EQ(chmod(file.c_str(), 0), 0);
        if (std::ifstream(file).good()) GTEST_SKIP() << "this user can read a file of mode 000";
        EXPECT_EQ(check(), 0);
    }
    chmod(file.c_str(), 0600);
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(listing(home), filesBefore);
    EXPECT_EQ(KeyValueStore::open(file)->getInt("cointPlayer"), 5000);
}

TEST(StoreOnRealFileSystems, ReadOnlyMountPlaysFromTheFileAndSavesWhenWritableAgain) {
    std::string why;
    if (!privateMounts(why)) GTEST_SKIP() << why;
    TempDir dir;
    const fs::path real = dir / "real", seen = dir / "seen";
    fs::create_directories(real);
    fs::create_directories(seen);
    {
        auto s = KeyValueStore::open(real / "progress.db");
        s->setInt("cointPlayer", 700);
        s->setString("timeDailySave", "2026:12:23");
    }
    const std::string before = readFile(real / "progress.db");
    const auto filesBefore = listing(real);
    if (mount(real.c_str(), seen.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount: " << std::strerror(errno);
    if (mount(nullptr, seen.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        umount2(seen.c_str(), MNT_DETACH);
        GTEST_SKIP() << "cannot make a bind mount read-only: " << std::strerror(errno);
    }

    engine::Log::take();
    auto s = KeyValueStore::open(seen / "progress.db");
    auto log = engine::Log::take();
    EXPECT_FALSE(s->persistent());
    EXPECT_EQ(s->getInt("cointPlayer"), 700);
    EXPECT_EQ(s->getString("timeDailySave"), "2026:12:23");
    EXPECT_FALSE(s->setInt("cointPlayer", 750));
    EXPECT_EQ(s->getInt("cointPlayer"), 750);
    EXPECT_FALSE(s->retrySaving());
    EXPECT_TRUE(anyLine(log, {"cannot write", "progress.db"})) << (log.empty() ? "" : log.front());
    EXPECT_FALSE(anyLine(log, {"damaged"}));
    EXPECT_EQ(readFile(real / "progress.db"), before);
    EXPECT_EQ(listing(real), filesBefore);

    // Writable again: the value set meanwhile reaches the file.
    ASSERT_EQ(mount(nullptr, seen.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr), 0) << std::strerror(errno);
    EXPECT_TRUE(s->retrySaving());
    s.reset();
    umount2(seen.c_str(), MNT_DETACH);
    EXPECT_EQ(KeyValueStore::open(real / "progress.db")->getInt("cointPlayer"), 750);
}

} // namespace
