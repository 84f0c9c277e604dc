#pragma once
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/AnalyticsService.h"
#include "engine/services/ServiceJournal.h"

namespace engine {

// Analytics kept on this machine: each collected event is one JSON line
// {"event": name, "time": local time} appended to <data folder>/analytics.jsonl.
// Until collection is first enabled or disabled, events wait in memory (the
// dependency check finishes on its own thread at an unknown moment, and the
// file must not depend on that race); enabling writes them out, disabling
// drops them. Every event asked for is journaled, collected or not.
//
// Each line goes out in one append, so a game killed at any moment leaves
// every earlier line whole; a last line it cut short is dropped (with a
// warning) before the next append, so no later event is glued to it.
class LocalAnalyticsService : public AnalyticsService {
public:
    // `file` empty: nothing is written. `now` gives the time text of an event;
    // it is called on the thread that logs (the main thread in the game).
    LocalAnalyticsService(ServiceJournal& journal, std::filesystem::path file, std::function<std::string()> now);
    ~LocalAnalyticsService() override;

    void checkDependencies(std::function<void(int status)> done) override;
    void setCollectionEnabled(bool enabled) override;
    bool collectionEnabled() const override;
    void logEvent(const std::string& name) override;

    // Waits for every dependency check started so far (tests, shutdown).
    void waitForChecks();
    const std::filesystem::path& file() const { return m_file; }

private:
    enum class Collection { Undecided, Enabled, Disabled };
    void appendLocked(const std::string& line);
    void dropTornLastLine();

    ServiceJournal& m_journal;
    std::filesystem::path m_file;
    std::function<std::string()> m_now;
    mutable std::mutex m_mutex;
    Collection m_collection = Collection::Undecided;
    std::vector<std::string> m_waiting; // lines held until collection is decided
    bool m_writeFailed = false;
    bool m_tailChecked = false;
    std::mutex m_threadsMutex;
    std::vector<std::thread> m_checks;
};

} // namespace engine
