/*
 * Builds the four platform services and checks the settings they depend on. The constructor drops
 * a malformed application id or rating page and installs the local implementations through the
 * same setters a backend would use. All four are given the one m_journal, which is declared before
 * them and so outlives them. beginFrame() drives the advert service by frame count, and
 * storePageUrl() gives the address to pass to urls().open().
 */
#include "engine/services/Services.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalNotificationService.h"
#include "engine/services/LocalUrlOpener.h"

namespace engine {

Services::Services(World& world, ServiceSettings settings) : m_world(world), m_settings(std::move(settings)) {
    if (!m_settings.applicationId.empty() && !LocalUrlOpener::isValidApplicationId(m_settings.applicationId)) {
        Log::error("services: \"" + m_settings.applicationId +
                   "\" is not a valid application id (letters, digits, '.', '_'); the store page is off");
        m_settings.applicationId.clear();
    }
    const auto& dir = m_settings.dataDir;
    setAds(std::make_unique<LocalAdService>(
        m_journal, LocalAdService::Config{m_settings.adOutcome, m_settings.advertiser, m_settings.rewardedSeconds,
                                          m_settings.interstitialSeconds}));
    // An empty folder is passed on as it is: joined with the file name it would become a relative
    // path in the working directory.
    setAnalytics(std::make_unique<LocalAnalyticsService>(m_journal, dir.empty() ? dir : dir / "analytics.jsonl",
                                                         [&world] { return world.clock().now().toText(); }));
    setNotifications(std::make_unique<LocalNotificationService>(
        m_journal, dir.empty() ? dir : dir / "notifications.json", [&world] { return world.clock().now(); }));
    // Held by its concrete type until the page is set, since UrlOpener has no allowPage().
    auto urls = std::make_unique<LocalUrlOpener>(m_journal, m_settings.launchUrls);
    if (!m_settings.ratePage.empty() && !urls->allowPage(m_settings.ratePage)) {
        Log::error("services: \"" + m_settings.ratePage + "\" is not a plain https address; the rating page is off");
        // Cleared so that storePageUrl() falls back to the store scheme instead of returning a
        // page this opener would refuse.
        m_settings.ratePage.clear();
    }
    setUrls(std::move(urls));
}

// Each service finishes its own work as it goes (the analytics worker joins).
Services::~Services() = default;

void Services::beginFrame(double) { m_ads->pump(m_world.frameCount()); }

void Services::setAds(std::unique_ptr<AdService> ads) {
    // ads() dereferences m_ads unchecked, so null must not replace an installed service.
    if (!ads) return;
    World& world = m_world;
    ads->onFailure = [&world](std::string message) { world.noteFailure(std::move(message)); };
    m_ads = std::move(ads);
}
void Services::setAnalytics(std::unique_ptr<AnalyticsService> analytics) {
    if (analytics) m_analytics = std::move(analytics);
}
void Services::setNotifications(std::unique_ptr<NotificationService> notifications) {
    if (notifications) m_notifications = std::move(notifications);
}
void Services::setUrls(std::unique_ptr<UrlOpener> urls) {
    if (urls) m_urls = std::move(urls);
}

LocalAdService* Services::localAds() { return dynamic_cast<LocalAdService*>(m_ads.get()); }
LocalAnalyticsService* Services::localAnalytics() { return dynamic_cast<LocalAnalyticsService*>(m_analytics.get()); }
LocalNotificationService* Services::localNotifications() {
    return dynamic_cast<LocalNotificationService*>(m_notifications.get());
}
LocalUrlOpener* Services::localUrls() { return dynamic_cast<LocalUrlOpener*>(m_urls.get()); }

void Services::setAdPresenter(std::unique_ptr<AdPresenter> presenter) {
    // With another advert backend installed, the presenter is simply destroyed on return.
    if (LocalAdService* local = localAds()) local->setPresenter(std::move(presenter));
}

// The rating page wins over the application id; with no page, the id "a.b" gives the store scheme
// followed by a.b.
std::string Services::storePageUrl() const {
    if (!m_settings.ratePage.empty()) return m_settings.ratePage;
    if (m_settings.applicationId.empty()) return {};
    return std::string(LocalUrlOpener::kStoreScheme) + m_settings.applicationId;
}

} // namespace engine
