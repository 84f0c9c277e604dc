/*
 * Builds a sequence's timeline by adding tweens, callbacks and gaps as child items of a record
 * held by the TweenSystem. Each building call resolves the handle first and adds nothing when it
 * is stale, so a chain can go on after the sequence has ended. Callbacks and gaps are also refused
 * once the sequence has started, and the timeline is laid out again after each one is added.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

Sequence Sequence::create(World& world) { return TweenSystem::of(world).sequence(); }

Sequence& Sequence::append(Tween t) {
    TweenSystem* sys = system();
    if (sys && sys->resolve(m_index, m_generation))
        sys->addChild(m_index, t, TweenSystem::Place::Append, 0);
    return *this;
}

Sequence& Sequence::join(Tween t) {
    TweenSystem* sys = system();
    if (sys && sys->resolve(m_index, m_generation))
        sys->addChild(m_index, t, TweenSystem::Place::Join, 0);
    return *this;
}

Sequence& Sequence::insert(float at, Tween t) {
    TweenSystem* sys = system();
    if (sys && sys->resolve(m_index, m_generation))
        sys->addChild(m_index, t, TweenSystem::Place::Insert, std::max(0.0f, at));
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    TweenSystem* sys = system();
    auto* h = sys ? sys->resolve(m_index, m_generation) : nullptr;
    if (!h || h->started) return *this;
    // A callback is an item of no length: the last argument, which carries the seconds of an
    // interval, is 0. Its function sits in the item's completion slot.
    const uint32_t item = sys->addItem(m_index, TweenSystem::Kind::Callback, TweenSystem::Place::Append, 0, 0);
    sys->cold(item).onComplete = std::move(fn);
    sys->layout(m_index);
    return *this;
}

Sequence& Sequence::insertCallback(float at, std::function<void()> fn) {
    TweenSystem* sys = system();
    auto* h = sys ? sys->resolve(m_index, m_generation) : nullptr;
    if (!h || h->started) return *this;
    const uint32_t item =
        sys->addItem(m_index, TweenSystem::Kind::Callback, TweenSystem::Place::Insert, std::max(0.0f, at), 0);
    sys->cold(item).onComplete = std::move(fn);
    sys->layout(m_index);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    TweenSystem* sys = system();
    auto* h = sys ? sys->resolve(m_index, m_generation) : nullptr;
    if (!h || h->started) return *this;
    sys->addItem(m_index, TweenSystem::Kind::Interval, TweenSystem::Place::Append, 0, std::max(0.0f, seconds));
    sys->layout(m_index);
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    TweenSystem* sys = system();
    auto* h = sys ? sys->resolve(m_index, m_generation) : nullptr;
    if (!h || h->started || seconds <= 0) return *this;
    // Everything moves later: appended and joined items follow the interval
    // on their own; inserted ones shift by it.
    auto& children = sys->cold(m_index).children;
    // Shift before the interval is added, because it is itself an Insert item and must stay at 0.
    // With 2 seconds, an item inserted at 3 moves to 5.
    for (auto& ch : children)
        if (ch.place == TweenSystem::Place::Insert) ch.insertAt += seconds;
    const uint32_t item = sys->addItem(m_index, TweenSystem::Kind::Interval, TweenSystem::Place::Insert, 0, seconds);
    // The interval must lead so appended items come after it.
    std::rotate(children.begin(), children.end() - 1, children.end());
    (void)item;
    sys->layout(m_index);
    return *this;
}

float Sequence::timelineDuration() const {
    TweenSystem* sys = system();
    auto* h = sys ? sys->resolve(m_index, m_generation) : nullptr;
    if (!h) return 0;
    // Laid out before reading, so the length covers everything placed up to this call.
    sys->layout(m_index);
    return static_cast<float>(sys->cold(m_index).timeline);
}

} // namespace engine
