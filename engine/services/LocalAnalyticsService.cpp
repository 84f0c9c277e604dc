#include "engine/services/LocalAnalyticsService.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

LocalAnalyticsService::LocalAnalyticsService(ServiceJournal& journal, std::filesystem::path file,
                                             std::function<std::string()> now)
    : m_journal(journal), m_file(std::move(file)), m_now(std::move(now)) {}

LocalAnalyticsService::~LocalAnalyticsService() { waitForChecks(); }

void LocalAnalyticsService::waitForChecks() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_threadsMutex);
        threads.swap(m_checks);
    }
    for (auto& t : threads)
        if (t.joinable()) t.join();
}

void LocalAnalyticsService::checkDependencies(std::function<void(int status)> done) {
    std::lock_guard lock(m_threadsMutex);
    m_checks.emplace_back([this, done = std::move(done)] {
        // The one thing local analytics needs: a file it can append to.
        int status = Available;
        if (!m_file.empty()) {
            std::ofstream probe(m_file, std::ios::app);
            if (!probe) status = UnavailableStorage;
        }
        if (done) done(status);
    });
}

void LocalAnalyticsService::setCollectionEnabled(bool enabled) {
    std::lock_guard lock(m_mutex);
    m_collection = enabled ? Collection::Enabled : Collection::Disabled;
    if (enabled)
        for (auto& line : m_waiting) appendLocked(line);
    m_waiting.clear();
}

bool LocalAnalyticsService::collectionEnabled() const {
    std::lock_guard lock(m_mutex);
    return m_collection == Collection::Enabled;
}

void LocalAnalyticsService::logEvent(const std::string& name) {
    m_journal.analytics(name);
    nlohmann::ordered_json j;
    j["event"] = name;
    j["time"] = m_now ? m_now() : std::string();
    std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(m_mutex);
    if (m_collection == Collection::Enabled)
        appendLocked(line);
    else if (m_collection == Collection::Undecided)
        m_waiting.push_back(std::move(line));
}

void LocalAnalyticsService::appendLocked(const std::string& line) {
    if (m_file.empty()) return;
    std::ofstream out(m_file, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (!out && !m_writeFailed) {
        m_writeFailed = true; // say it once, not for every event
        Log::error("analytics: cannot append to " + m_file.string());
    }
}

} // namespace engine
