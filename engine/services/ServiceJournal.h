#pragma once
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/services/AdService.h"

namespace engine {

struct AdRecord {
    AdKind kind = AdKind::Rewarded;
    bool completed = false;
};
struct NotificationRecord {
    std::string action; // "schedule" or "cancel"
    std::string title;
    std::string body;
    double delaySeconds = 0;
};

// What the local services were asked to do, for the report's snapshots:
// each take...() returns the entries since the previous one. Thread-safe
// (analytics may log from its worker thread).
class ServiceJournal {
public:
    void ad(AdRecord r);
    void analytics(std::string event);
    void notification(NotificationRecord r);
    void url(std::string url);

    std::vector<AdRecord> takeAds();
    std::vector<std::string> takeAnalytics();
    std::vector<NotificationRecord> takeNotifications();
    std::vector<std::string> takeUrls();

    // The report's shapes: {"kind", "completed"}; names; {"action", "title",
    // "body", "delaySeconds"}; URLs.
    static nlohmann::ordered_json toJson(const std::vector<AdRecord>& ads);
    static nlohmann::ordered_json toJson(const std::vector<std::string>& names);
    static nlohmann::ordered_json toJson(const std::vector<NotificationRecord>& notifications);

private:
    mutable std::mutex m_mutex;
    std::vector<AdRecord> m_ads;
    std::vector<std::string> m_analytics;
    std::vector<NotificationRecord> m_notifications;
    std::vector<std::string> m_urls;
};

} // namespace engine
