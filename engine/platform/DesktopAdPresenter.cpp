/*
 * Shows each advert as a sponsored-video overlay built in the world, first closing the previous
 * overlay if there still is one.
 */
#include "engine/platform/DesktopAdPresenter.h"

#include "engine/core/World.h"
#include "engine/platform/SponsoredVideoOverlay.h"

namespace engine {

void DesktopAdPresenter::begin(AdKind kind, double seconds, std::function<void(bool completed)> done) {
    if (GameObject* old = m_overlay.get())
        if (auto* o = old->getComponent<SponsoredVideoOverlay>()) o->close();
    m_overlay = Ref<GameObject>(SponsoredVideoOverlay::build(m_world, kind, seconds, std::move(done)));
}

} // namespace engine
