#pragma once
// How a panel asks for a rewarded video.
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"

// The one open video of one panel; kept as a member of the panel that asks.
// A tap while the video is open asks for nothing. The answer reaches the panel
// only while it lives (one destroyed while its video plays hears nothing); it
// writes the closed line, then calls the panel's answer method.
class RewardedVideo {
public:
    // Asks for a video answered by `panel.*closed`. False, asking for nothing,
    // while this one is still open.
    template <class Panel>
    bool ask(Panel& panel, void (Panel::*closed)(bool, std::string)) {
        static_assert(std::is_base_of_v<engine::Component, Panel>, "only components ask for videos");
        return request(panel, sizeof(Panel), [closed](engine::Component& c, bool completed, std::string advertiser) {
            (static_cast<Panel&>(c).*closed)(completed, std::move(advertiser));
        });
    }

    bool waiting() const { return m_waiting; }
    // The panel is shown afresh: an answer still owed from before no longer blocks a tap.
    void forget() { m_waiting = false; }

private:
    using Answer = std::function<void(engine::Component&, bool completed, std::string advertiser)>;
    bool request(engine::Component& panel, size_t panelSize, Answer answer);

    bool m_waiting = false;
};
