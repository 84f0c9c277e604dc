#pragma once
// Where and how a component claims its single-instance slot: the lifecycle
// step that first sets the slot, and what a second live copy does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/Input.h"

namespace probe {

enum class Step { Never, WhenCreated, WhenFirstEnabled };

struct Claim {
    Step step = Step::Never;
    engine::Duplicate duplicate = engine::Duplicate::TakeOver;
    bool operator==(const Claim&) const = default;
};

inline const char* stepName(Step s) {
    switch (s) {
    case Step::WhenCreated: return "when created";
    case Step::WhenFirstEnabled: return "when first enabled";
    default: return "never";
    }
}
inline std::string describe(const Claim& c) {
    return std::string(stepName(c.step)) +
           (c.duplicate == engine::Duplicate::RemoveSelf ? ", duplicate removes itself" : ", newer takes over");
}

// Wakes a T, then runs its first frame, watching `slot`; then adds a second T.
template <class T>
Claim claimOf(engine::World& w, engine::Ref<T>& slot) {
    slot = nullptr;
    Claim out;
    auto* first = w.createObject("first");
    T* a = first->addComponent<T>();
    if (slot.get() == a) out.step = Step::WhenCreated;
    w.step(1.0 / 60);
    if (out.step == Step::Never && slot.get() == a) out.step = Step::WhenFirstEnabled;
    auto* second = w.createObject("second");
    T* b = second->addComponent<T>();
    w.step(1.0 / 60);
    if (slot.get() == a && !w.find("second")) out.duplicate = engine::Duplicate::RemoveSelf;
    else if (slot.get() != b) out.step = Step::Never; // neither rule: the test shows it
    return out;
}

struct Row {
    const char* type;
    std::function<Claim(engine::World&)> probe;
    Claim expected;
};

// Checks every row in a fresh world of the fixture, naming the type that
// claims elsewhere than its contract says.
template <class Fixture, size_t N>
void expectClaims(Fixture& f, const Row (&rows)[N]) {
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        f.world = std::make_unique<engine::World>();
        f.world->template system<engine::Input>();
        const Claim got = row.probe(*f.world);
        EXPECT_EQ(got, row.expected) << "claimed " << describe(got) << ", wanted " << describe(row.expected);
    }
}

} // namespace probe
