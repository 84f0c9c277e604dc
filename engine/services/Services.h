#pragma once
#include <memory>
#include <string>

#include "engine/core/Subsystem.h"
#include "engine/services/AdPresenter.h"
#include "engine/services/AdService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/NotificationService.h"
#include "engine/services/ServiceJournal.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/UrlOpener.h"

namespace engine {

class LocalAdService;
class LocalAnalyticsService;
class LocalNotificationService;
class LocalUrlOpener;

// The platform services, all in one place: world.system<engine::Services>()
// then .ads(), .analytics(), .notifications(), .urls(). The application
// installs them at start with its settings,
//     world.provide(std::make_unique<engine::Services>(world, settings));
// a world that never did gets them on first use with default settings
// (nothing kept on disk, adverts complete, no store page). Each service is
// an interface: the local implementations stand in until a backend is
// plugged in with its setter (setAds(std::make_unique<MyNetworkAds>(...))).
// The local ones journal every request for the report's snapshots; a backend
// may write to journal() too.
class Services : public Subsystem {
public:
    explicit Services(World& world, ServiceSettings settings = {});
    ~Services() override;

    int order() const override { return -40; }
    // Lets the advert service deliver answers decided in earlier frames.
    void beginFrame(double dt) override;

    AdService& ads() { return *m_ads; }
    AnalyticsService& analytics() { return *m_analytics; }
    NotificationService& notifications() { return *m_notifications; }
    UrlOpener& urls() { return *m_urls; }

    // Replace one service (null is ignored). The advert service's failure
    // hook is pointed at the world's guard, so a completion callback that
    // throws counts as a failure whichever backend ran it.
    void setAds(std::unique_ptr<AdService> ads);
    void setAnalytics(std::unique_ptr<AnalyticsService> analytics);
    void setNotifications(std::unique_ptr<NotificationService> notifications);
    void setUrls(std::unique_ptr<UrlOpener> urls);

    // The local implementations while they are installed, else null (the
    // desktop's overlay hook, tests that steer the local outcome).
    LocalAdService* localAds();
    LocalAnalyticsService* localAnalytics();
    LocalNotificationService* localNotifications();
    LocalUrlOpener* localUrls();
    // The desktop's sponsored-video overlay, for the local advert service
    // (ignored once another advert backend is plugged in).
    void setAdPresenter(std::unique_ptr<AdPresenter> presenter);

    // The application id the settings gave; empty when none was valid.
    const std::string& applicationId() const { return m_settings.applicationId; }
    // The application's rating page when it names one, else
    // "market://details?id=" + the application id; empty without either.
    std::string storePageUrl() const;
    const ServiceSettings& settings() const { return m_settings; }

    ServiceJournal& journal() { return m_journal; }

private:
    World& m_world;
    ServiceSettings m_settings;
    ServiceJournal m_journal;
    std::unique_ptr<AdService> m_ads;
    std::unique_ptr<AnalyticsService> m_analytics;
    std::unique_ptr<NotificationService> m_notifications;
    std::unique_ptr<UrlOpener> m_urls;
};

} // namespace engine
