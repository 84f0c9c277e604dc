/*
 * Collects what the services report in four separate lists and hands each list over on request.
 * One mutex guards all four, so reports may come from several threads. The toJson() functions work
 * on lists already taken and need no lock.
 */
#include "engine/services/ServiceJournal.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
// Swapping with an empty vector hands over the entries and clears the list in one step under the
// lock, so no entry is lost or returned twice.
template <class T>
std::vector<T> takeFrom(std::mutex& m, std::vector<T>& v) {
    std::lock_guard lock(m);
    std::vector<T> out;
    out.swap(v);
    return out;
}
} // namespace

void ServiceJournal::ad(AdRecord r) {
    std::lock_guard lock(m_mutex);
    m_ads.push_back(r);
}
void ServiceJournal::analytics(std::string event) {
    std::lock_guard lock(m_mutex);
    m_analytics.push_back(std::move(event));
}
void ServiceJournal::notification(NotificationRecord r) {
    std::lock_guard lock(m_mutex);
    m_notifications.push_back(std::move(r));
}
void ServiceJournal::url(std::string url) {
    std::lock_guard lock(m_mutex);
    m_urls.push_back(std::move(url));
}

// Each call locks for itself: an entry added between two of these calls can appear in the second
// list taken while the first was already closed.
std::vector<AdRecord> ServiceJournal::takeAds() { return takeFrom(m_mutex, m_ads); }
std::vector<std::string> ServiceJournal::takeAnalytics() { return takeFrom(m_mutex, m_analytics); }
std::vector<NotificationRecord> ServiceJournal::takeNotifications() { return takeFrom(m_mutex, m_notifications); }
std::vector<std::string> ServiceJournal::takeUrls() { return takeFrom(m_mutex, m_urls); }

nlohmann::ordered_json ServiceJournal::toJson(const std::vector<AdRecord>& ads) {
    auto out = nlohmann::ordered_json::array();
    for (auto& a : ads) out.push_back({{"kind", adKindName(a.kind)}, {"completed", a.completed}});
    return out;
}

nlohmann::ordered_json ServiceJournal::toJson(const std::vector<std::string>& names) {
    auto out = nlohmann::ordered_json::array();
    for (auto& n : names) out.push_back(n);
    return out;
}

// A delay of 60.0 is written as 60 and 2.5 stays 2.5. The 1e15 bound keeps the cast within the
// range of long long; larger values, infinity and NaN are passed on as doubles.
nlohmann::ordered_json ServiceJournal::toJson(const std::vector<NotificationRecord>& notifications) {
    auto out = nlohmann::ordered_json::array();
    for (auto& n : notifications) {
        nlohmann::ordered_json j;
        j["action"] = n.action;
        j["title"] = n.title;
        j["body"] = n.body;
        // Whole seconds read as integers in reports ("delaySeconds": 60).
        if (n.delaySeconds == std::floor(n.delaySeconds) && std::fabs(n.delaySeconds) < 1e15)
            j["delaySeconds"] = static_cast<long long>(n.delaySeconds);
        else
            j["delaySeconds"] = n.delaySeconds;
        out.push_back(std::move(j));
    }
    return out;
}

} // namespace engine
