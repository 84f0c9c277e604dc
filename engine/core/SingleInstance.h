#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeptStatic.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

// What a component does when the single-instance slot it claims is already
// held by another live component.
enum class Duplicate {
    TakeOver,   // the newer component takes the slot
    RemoveSelf, // the holder keeps it; the newer one destroys its own object and takes no further step
};

// Whether the holder's object survives scene changes.
enum class Lifetime { Scene, AcrossScenes };

// The lifecycle step in which a class claims its slot.
enum class ClaimStep {
    WhenCreated,      // awake()
    WhenFirstEnabled, // start(), before the first frame
    EachActivation,   // awake() and every onEnable()
};

// A class's contract for its slot, written once where the slot is declared.
struct ClaimRule {
    ClaimStep step = ClaimStep::WhenCreated;
    Duplicate duplicate = Duplicate::TakeOver;
    Lifetime lifetime = Lifetime::Scene;
};

// What a walk over every slot needs without knowing the holder's type.
class SlotStatic : public KeptStatic {
public:
    explicit SlotStatic(ClaimRule rule) : m_rule(rule) {}
    const ClaimRule& rule() const { return m_rule; }
    // The live holder, or null.
    virtual Component* held() const = 0;
    // Adds a holder's component to `o` (a test's probe).
    virtual Component* addHolder(GameObject& o) const = 0;

private:
    ClaimRule m_rule;
};

// A static single-instance slot (`instance`, `instancerManager`, ...). It reads
// as the `Ref<T>` it is and lists itself for the reset and the claim tests:
//   static inline engine::InstanceSlot<Drag> instance{engine::ClaimStep::WhenCreated};
template <class T>
class InstanceSlot final : public Ref<T>, public SlotStatic {
public:
    // Runs in static initialisation: see engine::keep.
    explicit InstanceSlot(ClaimRule rule) noexcept : SlotStatic(rule) { KeptStatics::add(this); }
    explicit InstanceSlot(ClaimStep step, Duplicate duplicate = Duplicate::TakeOver,
                          Lifetime lifetime = Lifetime::Scene) noexcept
        : InstanceSlot(ClaimRule{step, duplicate, lifetime}) {}
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;
    using Ref<T>::operator=;

    std::string name() const override {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                 std::free);
        return status == 0 && d ? d.get() : typeid(T).name();
    }
    void reset() override { Ref<T>::reset(); }
    bool isFirst() const override { return this->isNull(); }
    Component* held() const override { return this->get(); }
    Component* addHolder(GameObject& o) const override { return o.addComponent<T>(); }
};

// Claims a static single-instance slot for `self`, with an explicit rule.
// Returns whether `self` holds the slot; a removed duplicate is disabled at
// once, so its start, updates and application messages never run (the object
// itself goes at the frame's end).
template <class T>
bool claimInstance(Ref<T>& slot, T* self, Duplicate onDuplicate, Lifetime lifetime) {
    T* held = slot.get();
    if (held && held != self && onDuplicate == Duplicate::RemoveSelf) {
        self->setEnabled(false);
        self->world().destroy(&self->gameObject());
        return false;
    }
    slot = self;
    if (lifetime == Lifetime::AcrossScenes) self->world().dontDestroyOnLoad(&self->gameObject());
    return true;
}

// Claims a declared slot under its own rule. Call it from the step the rule
// names: awake() for WhenCreated, start() for WhenFirstEnabled, awake() and
// onEnable() for EachActivation.
template <class T>
bool claimInstance(InstanceSlot<T>& slot, T* self) {
    return claimInstance<T>(slot, self, slot.rule().duplicate, slot.rule().lifetime);
}

// The same with the holder's lifetime chosen at run time (a field of the scene).
template <class T>
bool claimInstance(InstanceSlot<T>& slot, T* self, Lifetime lifetime) {
    return claimInstance<T>(slot, self, slot.rule().duplicate, lifetime);
}

// Listens on `action` for `self`, answering only while `self` is alive and
// holds `slot` (so a copy that lost the slot stays quiet, as a call through
// the slot would reach only the holder). `self` owns the callback: call
// `action.removeOwner(this)` in its onDestroy().
template <class T, class... A, class F>
void listenAsHolder(Action<A...>& action, InstanceSlot<T>& slot, T* self, F fn) {
    action.add(
        [&slot, ref = Ref<T>(self), fn = std::move(fn)](A... a) {
            if (T* p = ref.get(); p && slot.get() == p) fn(*p, a...);
        },
        self);
}

} // namespace engine
