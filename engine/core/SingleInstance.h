#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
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

// Claims a static single-instance slot (`instance`, `instancerManager`, ...)
// for `self`. Call it from the lifecycle step the class names for its claim:
// awake() for "when created", start() for "when first enabled", onEnable() for
// "each time it becomes active". Returns whether `self` holds the slot; a
// removed duplicate is disabled at once, so its start, updates and
// application messages never run (the object itself goes at the frame's end).
template <class T>
bool claimInstance(Ref<T>& slot, T* self, Duplicate onDuplicate = Duplicate::TakeOver,
                   Lifetime lifetime = Lifetime::Scene) {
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

} // namespace engine
