#pragma once
#include "engine/core/EnumNames.h"
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Component;

enum class AdKind { Rewarded, Interstitial };
// How adverts end: watched to the end, closed early, or as a person decides
// on the desktop's overlay.
enum class AdOutcome { Complete, Cancel, Interactive };

constexpr EnumName<AdKind> kAdKindNames[] = {{AdKind::Rewarded, "rewarded"}, {AdKind::Interstitial, "interstitial"}};

constexpr const char* adKindName(AdKind kind) { return enumName(kAdKindNames, kind); } // "rewarded", "interstitial"

// Video adverts. Callbacks always come on the main thread, on a frame after
// the request, never inside the call that asked.
class AdService {
public:
    using RewardedCallback = std::function<void(bool completed, std::string advertiser)>;

    virtual ~AdService() = default;
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;
    // Plays a rewarded video; `done` learns whether it was watched to the
    // end and who showed it. With an owner, `done` is dropped when the owner
    // has been destroyed by the time the answer comes.
    virtual void showRewarded(RewardedCallback done, const Component* owner = nullptr) = 0;
    // Loads an interstitial so the next show has one ready.
    virtual void requestInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    // Shows the loaded interstitial (loading one first when none is ready).
    virtual void showInterstitial() = 0;
    // True while an advert is on screen.
    virtual bool isShowing() const = 0;
    // Called once per frame, at its start, on the main thread: the place to
    // run the answers that arrived since (a backend's own threads queue them).
    virtual void pump(uint64_t frame) {}

    // Set by Services: to be told of a completion callback that threw, so the
    // world counts it as a failure.
    std::function<void(std::string)> onFailure;
};

} // namespace engine
