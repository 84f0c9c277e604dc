#pragma once
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/services/NotificationService.h"
#include "engine/services/ServiceJournal.h"

namespace engine {

// Local notifications without a system tray: the pending reminders are kept
// in <data folder>/notifications.json (replaced whole through a temporary
// file and a rename, so a crash leaves the old list or the new one), which is
// how a reminder scheduled before quitting is still pending at the next
// start. A damaged file is moved aside with a message and the list starts
// empty. A reminder whose time has come counts as shown: initialize() drops
// it (logging it) instead of cancelling it.
class LocalNotificationService : public NotificationService {
public:
    // `file` empty: kept in memory only. `now` is the local clock.
    LocalNotificationService(ServiceJournal& journal, std::filesystem::path file, std::function<DateTime()> now);

    void initialize(bool cancelPending) override;
    int schedule(const std::string& title, const std::string& body, double delaySeconds, const std::string& smallIcon,
                 const std::string& largeIcon, const std::string& customData) override;
    std::vector<Notification> pending() const override { return m_pending; }

    bool isInitialized() const { return m_initialized; }
    const std::filesystem::path& file() const { return m_file; }

private:
    void load();
    void save();
    int nextId();

    static constexpr int kMaxId = 1'000'000'000;

    ServiceJournal& m_journal;
    std::filesystem::path m_file;
    std::function<DateTime()> m_now;
    std::vector<Notification> m_pending;
    int m_nextId = 1;
    bool m_initialized = false;
};

} // namespace engine
