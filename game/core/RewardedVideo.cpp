#include "game/core/RewardedVideo.h"

#include <cstdint>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

bool RewardedVideo::request(engine::Component& panel, size_t panelSize, Answer answer) {
    // The answer touches this object only once the panel is known to live,
    // which holds only while this object is part of the panel.
    const auto at = reinterpret_cast<std::uintptr_t>(this);
    const auto from = reinterpret_cast<std::uintptr_t>(&panel);
    if (at < from || at >= from + panelSize) throw std::logic_error("a rewarded video must be kept by the panel that asks");
    if (m_waiting) return false;
    m_waiting = true;
    engine::Ref<engine::Component> owner(&panel);
    panel.world().system<engine::Services>().ads().showRewarded(
        [this, owner, answer = std::move(answer)](bool completed, std::string advertiser) {
            engine::Component* p = owner.get();
            if (!p) return;
            m_waiting = false;
            engine::Log::info("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
            answer(*p, completed, std::move(advertiser));
        },
        &panel);
    return true;
}
