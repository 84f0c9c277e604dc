#pragma once
#include <functional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/services/AdPresenter.h"
#include "engine/services/AdService.h"
#include "engine/services/ServiceJournal.h"

namespace engine {

// Adverts without an ad network. The outcome is fixed (complete or cancel:
// headless runs and tests) or, when interactive, left to a presenter that
// shows the sponsored-video overlay; without a presenter an interactive
// service completes every advert. Answers wait for the next frame's pump()
// and then run on the main thread; every outcome is journaled.
class LocalAdService : public AdService {
public:
    struct Config {
        AdOutcome outcome = AdOutcome::Complete;
        std::string advertiser = "Local sponsor";
        double rewardedSeconds = 5;
        double interstitialSeconds = 3;
    };

    LocalAdService(ServiceJournal& journal, Config config);
    ~LocalAdService() override;

    void initialize() override;
    bool isInitialized() const override { return m_initialized; }
    void showRewarded(RewardedCallback done, const Component* owner = nullptr) override;
    void requestInterstitial() override;
    bool isInterstitialReady() const override { return m_interstitialReady; }
    void showInterstitial() override;
    bool isShowing() const override { return m_showing; }

    void setPresenter(std::unique_ptr<AdPresenter> presenter) { m_presenter = std::move(presenter); }
    AdPresenter* presenter() const { return m_presenter.get(); }
    void setOutcome(AdOutcome outcome) { m_config.outcome = outcome; }
    const Config& config() const { return m_config; }

    // Delivers the answers that were decided before frame `frame` began.
    void pump(uint64_t frame) override;
    size_t waitingCount() const;

private:
    struct Answer {
        AdKind kind;
        bool completed;
        RewardedCallback done; // rewarded only
        bool hasOwner;
        Ref<Component> owner;
        uint64_t decidedIn;     // frame in which the outcome became known
    };
    void begin(AdKind kind, RewardedCallback done, const Component* owner);
    void decided(Answer answer);

    ServiceJournal& m_journal;
    Config m_config;
    std::unique_ptr<AdPresenter> m_presenter;
    mutable std::mutex m_mutex;
    std::vector<Answer> m_answers;
    std::vector<Answer> m_delivering;
    uint64_t m_frame = 0;
    bool m_initialized = false;
    bool m_interstitialReady = false;
    bool m_showing = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace engine
