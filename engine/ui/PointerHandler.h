#pragma once
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// What a pointer handler is told. Positions are screen pixels, origin top-left.
struct PointerEvent {
    Vec2 position{0.0f};
    Vec2 pressPosition{0.0f};   // where the press that this event belongs to landed
    Vec2 delta{0.0f};           // movement during this frame (drags)
    GameObject* pressObject = nullptr; // the object that took the press
};

// Implemented by components (next to Component as a second base) that take
// presses on a UI object. A press goes to the first object, from the topmost
// raycast target under the pointer up through its parents, that has an
// enabled component implementing this; every such component of that object
// hears it. The release is told to the same object wherever it happens; the
// click only when the release lands on that object again.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent& e) {}
    virtual void onPointerUp(const PointerEvent& e) {}
    virtual void onPointerClick(const PointerEvent& e) {}
    // While the press is held and the pointer moves.
    virtual void onDrag(const PointerEvent& e) {}
};

} // namespace engine
