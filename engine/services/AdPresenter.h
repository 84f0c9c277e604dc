#pragma once
#include <functional>

#include "engine/services/AdService.h"

namespace engine {

// Shows an advert to a person: the desktop draws a full-screen sponsored
// video with a countdown and a close button. `done(true)` when the countdown
// ran out, `done(false)` when the person closed it early (closing early
// completes nothing). Call done once, on the main thread.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    virtual void begin(AdKind kind, double seconds, std::function<void(bool completed)> done) = 0;
};

} // namespace engine
