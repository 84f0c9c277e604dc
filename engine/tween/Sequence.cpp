#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

Sequence Sequence::create(World& world) { return TweenSystem::of(world).sequence(); }

Sequence& Sequence::append(Tween t) {
    if (m_system && m_system->resolve(m_index, m_generation))
        m_system->addChild(m_index, t, TweenSystem::Place::Append, 0);
    return *this;
}

Sequence& Sequence::join(Tween t) {
    if (m_system && m_system->resolve(m_index, m_generation))
        m_system->addChild(m_index, t, TweenSystem::Place::Join, 0);
    return *this;
}

Sequence& Sequence::insert(float at, Tween t) {
    if (m_system && m_system->resolve(m_index, m_generation))
        m_system->addChild(m_index, t, TweenSystem::Place::Insert, std::max(0.0f, at));
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    auto* h = m_system ? m_system->resolve(m_index, m_generation) : nullptr;
    if (!h || h->started) return *this;
    const uint32_t item = m_system->addItem(m_index, TweenSystem::Kind::Callback, TweenSystem::Place::Append, 0, 0);
    m_system->cold(item).onComplete = std::move(fn);
    m_system->layout(m_index);
    return *this;
}

Sequence& Sequence::insertCallback(float at, std::function<void()> fn) {
    auto* h = m_system ? m_system->resolve(m_index, m_generation) : nullptr;
    if (!h || h->started) return *this;
    const uint32_t item =
        m_system->addItem(m_index, TweenSystem::Kind::Callback, TweenSystem::Place::Insert, std::max(0.0f, at), 0);
    m_system->cold(item).onComplete = std::move(fn);
    m_system->layout(m_index);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    auto* h = m_system ? m_system->resolve(m_index, m_generation) : nullptr;
    if (!h || h->started) return *this;
    m_system->addItem(m_index, TweenSystem::Kind::Interval, TweenSystem::Place::Append, 0, std::max(0.0f, seconds));
    m_system->layout(m_index);
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    auto* h = m_system ? m_system->resolve(m_index, m_generation) : nullptr;
    if (!h || h->started || seconds <= 0) return *this;
    // Everything moves later: appended and joined items follow the interval
    // on their own; inserted ones shift by it.
    auto& children = m_system->cold(m_index).children;
    for (auto& ch : children)
        if (ch.place == TweenSystem::Place::Insert) ch.insertAt += seconds;
    const uint32_t item = m_system->addItem(m_index, TweenSystem::Kind::Interval, TweenSystem::Place::Insert, 0, seconds);
    // The interval must lead so appended items come after it.
    std::rotate(children.begin(), children.end() - 1, children.end());
    (void)item;
    m_system->layout(m_index);
    return *this;
}

float Sequence::timelineDuration() const {
    auto* h = m_system ? m_system->resolve(m_index, m_generation) : nullptr;
    if (!h) return 0;
    m_system->layout(m_index);
    return static_cast<float>(m_system->cold(m_index).timeline);
}

} // namespace engine
