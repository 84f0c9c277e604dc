#pragma once
#include <memory>
#include <string>

#include "engine/core/Subsystem.h"
#include "engine/services/AdPresenter.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalNotificationService.h"
#include "engine/services/LocalUrlOpener.h"
#include "engine/services/ServiceJournal.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

class World;

// The platform services, all in one place: world.system<engine::Services>()
// then .ads(), .analytics(), .notifications(), .urls(). The application
// installs them at start with its settings,
//     world.provide(std::make_unique<engine::Services>(world, settings));
// a world that never did gets them on first use with default settings
// (nothing kept on disk, adverts complete). Every request is journaled for
// the report's snapshots.
class Services : public Subsystem {
public:
    explicit Services(World& world, ServiceSettings settings = {});
    ~Services() override;

    int order() const override { return -40; }
    // Delivers advert answers decided in earlier frames.
    void beginFrame(double dt) override;

    AdService& ads() { return *m_ads; }
    AnalyticsService& analytics() { return *m_analytics; }
    NotificationService& notifications() { return *m_notifications; }
    UrlOpener& urls() { return *m_urls; }

    // The local implementations, for the desktop's hooks and for tests.
    LocalAdService& localAds() { return *m_ads; }
    LocalAnalyticsService& localAnalytics() { return *m_analytics; }
    LocalNotificationService& localNotifications() { return *m_notifications; }
    LocalUrlOpener& localUrls() { return *m_urls; }
    // The desktop's sponsored-video overlay (used when adverts are interactive).
    void setAdPresenter(std::unique_ptr<AdPresenter> presenter) { m_ads->setPresenter(std::move(presenter)); }

    const std::string& applicationId() const { return m_settings.applicationId; }
    // "market://details?id=" + the application id.
    std::string storePageUrl() const;
    const ServiceSettings& settings() const { return m_settings; }

    ServiceJournal& journal() { return m_journal; }

private:
    World& m_world;
    ServiceSettings m_settings;
    ServiceJournal m_journal;
    std::unique_ptr<LocalAdService> m_ads;
    std::unique_ptr<LocalAnalyticsService> m_analytics;
    std::unique_ptr<LocalNotificationService> m_notifications;
    std::unique_ptr<LocalUrlOpener> m_urls;
};

} // namespace engine
