#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// Tweens placed on one timeline. `append` puts a tween after everything so
// far, `join` starts it with the last appended or inserted one, `insert` at
// a given time. A placed tween belongs to the sequence: it starts when the
// timeline reaches it (taking its end points then) and its own delay and loops
// count inside its slot (endless loops count once). Callbacks run when the
// timeline passes them going forward. The sequence itself loops, yoyos, has
// a delay and a completion callback like any tween; its timeline is Linear
// unless an ease is set.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence create(World& world);

    Sequence& append(Tween t);
    Sequence& join(Tween t);
    Sequence& insert(float at, Tween t);
    Sequence& appendCallback(std::function<void()> fn);
    Sequence& insertCallback(float at, std::function<void()> fn);
    Sequence& appendInterval(float seconds);
    Sequence& prependInterval(float seconds);

    // Length of one loop of the timeline, as placed so far.
    float timelineDuration() const;

private:
    friend class TweenSystem;
    Sequence(uint32_t system, uint32_t index, uint32_t generation) : Tween(system, index, generation) {}
};

} // namespace engine
