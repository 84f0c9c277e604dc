/*
 * Turns each request for an advert into a queued answer that pump() delivers later. begin()
 * settles the outcome at once unless the service is interactive and has a presenter; then the
 * presenter's callback settles it. Both ways end in decided(), which stamps the answer with the
 * current frame. pump() needs rising frame numbers, since an answer leaves the queue only when its
 * stamp is below the frame given.
 */
#include "engine/services/LocalAdService.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

LocalAdService::LocalAdService(ServiceJournal& journal, Config config) : m_journal(journal), m_config(std::move(config)) {
    m_answers.reserve(8);
    m_delivering.reserve(8);
}

// The presenter's callback holds a share of this flag, so a late call finds false and returns
// before it touches a member.
LocalAdService::~LocalAdService() { *m_alive = false; }

void LocalAdService::initialize() {
    if (m_initialized) return;
    m_initialized = true;
    Log::info("ads: initialised");
}

void LocalAdService::showRewarded(RewardedCallback done, const Component* owner) {
    begin(AdKind::Rewarded, std::move(done), owner);
}

void LocalAdService::requestInterstitial() { m_interstitialReady = true; }

void LocalAdService::showInterstitial() {
    m_interstitialReady = false;
    begin(AdKind::Interstitial, nullptr, nullptr);
}

void LocalAdService::begin(AdKind kind, RewardedCallback done, const Component* owner) {
    Answer a{kind, false, std::move(done), owner != nullptr, Ref<Component>(const_cast<Component*>(owner)), m_frame};
    const bool interactive = m_config.outcome == AdOutcome::Interactive && m_presenter;
    if (!interactive) {
        a.completed = m_config.outcome != AdOutcome::Cancel;
        decided(std::move(a));
        return;
    }
    if (m_showing) {
        // One advert on screen at a time; the second request is not shown.
        Log::warning(std::string("ads: a ") + adKindName(kind) + " advert was asked for while another is on screen");
        decided(std::move(a));
        return;
    }
    // Set before the presenter starts: a callback that ran inside its begin() clears the flag, and
    // setting it afterwards would leave it stuck at true.
    m_showing = true;
    const double seconds = kind == AdKind::Rewarded ? m_config.rewardedSeconds : m_config.interstitialSeconds;
    auto alive = m_alive;
    auto answer = std::make_shared<Answer>(std::move(a));
    auto called = std::make_shared<bool>(false);
    m_presenter->begin(kind, seconds, [this, alive, answer, called](bool completed) {
        // Only the first answer counts, and none after the service is gone.
        if (!*alive || *called) return;
        *called = true;
        m_showing = false;
        answer->completed = completed;
        decided(std::move(*answer));
    });
}

void LocalAdService::decided(Answer answer) {
    std::lock_guard lock(m_mutex);
    // An answer stamped while m_frame is 7 stays through pump(7) and goes out in pump(8).
    answer.decidedIn = m_frame;
    m_answers.push_back(std::move(answer));
}

size_t LocalAdService::waitingCount() const {
    std::lock_guard lock(m_mutex);
    return m_answers.size();
}

void LocalAdService::pump(uint64_t frame) {
    {
        std::lock_guard lock(m_mutex);
        m_frame = frame;
        // Answers decided in an earlier frame go now; the rest wait a frame.
        for (size_t i = 0; i < m_answers.size();) {
            if (m_answers[i].decidedIn < frame) {
                m_delivering.push_back(std::move(m_answers[i]));
                m_answers.erase(m_answers.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    // The lock is released by now, because a callback may ask for another advert and decided()
    // would deadlock on the same mutex. Such an answer joins m_answers, so m_delivering does not
    // change during the loop.
    for (Answer& a : m_delivering) {
        m_journal.ad(AdRecord{a.kind, a.completed});
        if (!a.done) continue;
        if (a.hasOwner && !a.owner.alive()) continue; // the asker is gone: nobody to tell
        try {
            a.done(a.completed, m_config.advertiser);
        } catch (const std::exception& e) {
            std::string message = std::string("ads: rewarded video callback failed: ") + e.what();
            Log::error(message);
            if (onFailure) onFailure(std::move(message));
        }
    }
    m_delivering.clear();
}

} // namespace engine
