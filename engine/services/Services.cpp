#include "engine/services/Services.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Services::Services(World& world, ServiceSettings settings) : m_world(world), m_settings(std::move(settings)) {
    if (!LocalUrlOpener::isValidApplicationId(m_settings.applicationId)) {
        Log::error("services: \"" + m_settings.applicationId + "\" is not a valid application id (letters, digits, '.', '_'); using " +
                   ServiceSettings::kDefaultApplicationId);
        m_settings.applicationId = ServiceSettings::kDefaultApplicationId;
    }
    const auto& dir = m_settings.dataDir;
    m_ads = std::make_unique<LocalAdService>(
        m_journal, LocalAdService::Config{m_settings.adOutcome, m_settings.advertiser, m_settings.rewardedSeconds,
                                          m_settings.interstitialSeconds});
    m_ads->onFailure = [&world](std::string message) { world.noteFailure(std::move(message)); };
    m_analytics = std::make_unique<LocalAnalyticsService>(m_journal, dir.empty() ? dir : dir / "analytics.jsonl",
                                                          [&world] { return world.clock().now().toText(); });
    m_notifications = std::make_unique<LocalNotificationService>(m_journal, dir.empty() ? dir : dir / "notifications.json",
                                                                 [&world] { return world.clock().now(); });
    m_urls = std::make_unique<LocalUrlOpener>(m_journal, m_settings.launchUrls);
}

// The analytics worker may still be running; it finishes before the services go.
Services::~Services() { m_analytics->waitForChecks(); }

void Services::beginFrame(double) { m_ads->pump(m_world.frameCount()); }

std::string Services::storePageUrl() const { return std::string(LocalUrlOpener::kStoreScheme) + m_settings.applicationId; }

} // namespace engine
