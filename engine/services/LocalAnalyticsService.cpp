/*
 * Turns each event into a JSON line and, depending on the collection state, appends it to the
 * file, holds it in memory or drops it. m_mutex guards that state, the held lines and the file
 * writing, so events from several threads go out one after another. Dependency checks run on
 * threads of their own, listed under m_threadsMutex, and are joined before the object goes away.
 */
#include "engine/services/LocalAnalyticsService.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <nlohmann/json.hpp>

#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/core/OwnedFile.h"

namespace engine {

LocalAnalyticsService::LocalAnalyticsService(ServiceJournal& journal, std::filesystem::path file,
                                             std::function<std::string()> now)
    : m_journal(journal), m_file(std::move(file)), m_now(std::move(now)) {}

// The check threads use `this`, so they must end before the members are destroyed.
LocalAnalyticsService::~LocalAnalyticsService() { waitForChecks(); }

void LocalAnalyticsService::waitForChecks() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_threadsMutex);
        // The list is taken out under the lock and joined outside it, so a slow check doesn't
        // block a caller that starts another.
        threads.swap(m_checks);
    }
    for (auto& t : threads)
        if (t.joinable()) t.join();
}

void LocalAnalyticsService::checkDependencies(std::function<void(int status)> done) {
    std::lock_guard lock(m_threadsMutex);
    auto check = [this, done = std::move(done)] {
        // The one thing local analytics needs: a file it can append to.
        int status = Available;
        if (!m_file.empty()) {
            std::string why;
            const int probe = OwnedFile::openAppend(m_file, why);
            // Only opening is tried and nothing is written; with no file set, the status stays
            // Available.
            if (probe < 0) status = UnavailableStorage;
            else ::close(probe);
        }
        if (done) done(status);
    };
    // Without threads, the check and `done` have both run by the time this call returns.
    if constexpr (kHasThreads) m_checks.emplace_back(std::move(check));
    else check();
}

void LocalAnalyticsService::setCollectionEnabled(bool enabled) {
    std::lock_guard lock(m_mutex);
    m_collection = enabled ? Collection::Enabled : Collection::Disabled;
    // Held lines go out in the order they were logged, under the lock, so a new event can't get in
    // ahead of them.
    if (enabled)
        for (auto& line : m_waiting) appendLocked(line);
    m_waiting.clear();
}

bool LocalAnalyticsService::collectionEnabled() const {
    std::lock_guard lock(m_mutex);
    return m_collection == Collection::Enabled;
}

// The time is taken here, so a line that waits for the decision still carries the moment of its
// event.
void LocalAnalyticsService::logEvent(const std::string& name) {
    m_journal.analytics(name);
    nlohmann::ordered_json j;
    j["event"] = name;
    j["time"] = m_now ? m_now() : std::string();
    // Invalid UTF-8 in a name is replaced; the default handler would throw.
    std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(m_mutex);
    if (m_collection == Collection::Enabled)
        appendLocked(line);
    else if (m_collection == Collection::Undecided)
        m_waiting.push_back(std::move(line));
}

void LocalAnalyticsService::dropTornLastLine() {
    const int fd = ::open(m_file.c_str(), O_RDWR | O_CLOEXEC);
    // There is no O_CREAT, so a file that doesn't exist yet is simply left for the append to deal
    // with.
    if (fd < 0) return;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    char last = '\n';
    if (size <= 0 || ::pread(fd, &last, 1, size - 1) != 1 || last == '\n') {
        ::close(fd);
        return;
    }
    // Back to the end of the last whole line, a block at a time.
    off_t keep = 0;
    char block[4096];
    for (off_t end = size; end > 0 && keep == 0;) {
        const off_t start = std::max<off_t>(0, end - static_cast<off_t>(sizeof block));
        const ssize_t n = ::pread(fd, block, static_cast<size_t>(end - start), start);
        if (n <= 0) break;
        for (ssize_t i = n - 1; i >= 0; --i)
            if (block[i] == '\n') {
                // For a 10000-byte file the first block starts at 5904; a newline at index 95
                // gives keep = 6000, and the 4000 bytes after it are cut.
                keep = start + i + 1;
                break;
            }
        end = start;
    }
    const bool cut = ::ftruncate(fd, keep) == 0;
    ::close(fd);
    Log::warning("analytics: " + m_file.string() + ": the last line is incomplete (" + std::to_string(size - keep) +
                 " bytes, left by a game that stopped while writing it); " + (cut ? "skipped" : "it could not be removed"));
}

// The caller holds m_mutex.
void LocalAnalyticsService::appendLocked(const std::string& line) {
    if (m_file.empty()) return;
    if (!m_tailChecked) {
        // The tail is looked at once per object, before its first append.
        m_tailChecked = true;
        dropTornLastLine();
    }
    const std::string whole = line + '\n';
    // A pipe with nobody reading it is refused, not waited on for ever.
    std::string why;
    const int fd = OwnedFile::openAppend(m_file, why);
    bool ok = fd >= 0;
    // One write: an appended line is never split around another's.
    for (size_t done = 0; ok && done < whole.size();) {
        // A short write carries on from the first unwritten byte, and an interrupted one is tried
        // again.
        const ssize_t n = ::write(fd, whole.data() + done, whole.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only on close, so its result counts as well.
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok && !m_writeFailed) {
        m_writeFailed = true; // say it once, not for every event
        Log::error("analytics: cannot append to " + m_file.string() + (why.empty() ? "" : " (" + why + ")"));
    }
}

} // namespace engine
