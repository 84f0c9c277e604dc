#pragma once
// Where and how a component claims its single-instance slot: the lifecycle
// step that first sets the slot, and what a second live copy does, seen from
// outside and held against the rule the slot declares.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"

namespace probe {

using engine::ClaimStep;
using engine::Duplicate;

struct Seen {
    bool claimed = false; // some step set the slot
    ClaimStep step = ClaimStep::WhenCreated;
    Duplicate duplicate = Duplicate::TakeOver;
    bool reclaimsOnActivation = false;
};

inline std::string describe(const Seen& s) {
    if (!s.claimed) return "never claimed";
    std::string out = s.step == ClaimStep::WhenCreated ? "when created" : "when first enabled";
    out += s.duplicate == Duplicate::RemoveSelf ? ", duplicate removes itself" : ", newer takes over";
    if (s.reclaimsOnActivation) out += ", again at each activation";
    return out;
}

// Wakes one holder, runs its first frame, adds a second; then, when the
// second took over, deactivates and reactivates the first.
inline Seen watch(engine::World& w, engine::SlotStatic& slot) {
    slot.reset();
    Seen out;
    auto* first = w.createObject("first");
    engine::Component* a = slot.addHolder(*first);
    if (slot.held() == a) out.claimed = true;
    w.step(1.0 / 60);
    if (!out.claimed && slot.held() == a) {
        out.claimed = true;
        out.step = ClaimStep::WhenFirstEnabled;
    }
    auto* second = w.createObject("second");
    engine::Component* b = slot.addHolder(*second);
    w.step(1.0 / 60);
    if (slot.held() == a && !w.find("second")) {
        out.duplicate = Duplicate::RemoveSelf;
    } else if (slot.held() != b) {
        out.claimed = false; // neither rule: the test shows it
    } else {
        first->setActive(false);
        first->setActive(true);
        w.step(1.0 / 60);
        out.reclaimsOnActivation = slot.held() == a;
    }
    return out;
}

// Whether what was seen is what the slot's rule declares.
inline bool matches(const Seen& s, const engine::ClaimRule& rule) {
    if (!s.claimed || s.duplicate != rule.duplicate) return false;
    if (rule.step == ClaimStep::EachActivation) return s.step == ClaimStep::WhenCreated && s.reclaimsOnActivation;
    return s.step == rule.step && !s.reclaimsOnActivation;
}

inline std::string describe(const engine::ClaimRule& r) {
    Seen s{true, r.step == ClaimStep::EachActivation ? ClaimStep::WhenCreated : r.step, r.duplicate,
           r.step == ClaimStep::EachActivation};
    return describe(s);
}

} // namespace probe
