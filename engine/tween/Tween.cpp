/*
 * Creates tweens and controls them through handles that hold only a system id, a slot index and a
 * generation. The creating functions find the TweenSystem of the right world and leave the work to
 * it. A handle's methods look the system up by id, resolve the slot, then read or write the shared
 * record directly; completing and rewinding go back through the system. Setters and control calls
 * also require the phase to be Running or Pending, so on an ended tween they change nothing and
 * chaining still works.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {
TweenSystem& systemOf(Transform& t) { return TweenSystem::of(t.gameObject().world()); }

// The world an object lives in; other objects have no tweens.
World* worldOf(Object& o) {
    // dynamic_cast gives null on a mismatch, so an object of neither kind falls through and the
    // calls below report 0 or false.
    if (auto* go = dynamic_cast<GameObject*>(&o)) return &go->world();
    if (auto* c = dynamic_cast<Component*>(&o)) return &c->world();
    return nullptr;
}
} // namespace

Tween Tween::moveTo(Transform& t, const Vec3& to, float d) { return systemOf(t).moveTo(t, to, d); }
Tween Tween::localMove(Transform& t, const Vec3& to, float d) { return systemOf(t).localMove(t, to, d); }
Tween Tween::moveAxis(Transform& t, int axis, float to, float d) { return systemOf(t).moveAxis(t, axis, to, d); }
Tween Tween::localMoveAxis(Transform& t, int axis, float to, float d) {
    return systemOf(t).localMoveAxis(t, axis, to, d);
}
Tween Tween::localRotate(Transform& t, const Vec3& euler, float d, RotateMode mode) {
    return systemOf(t).localRotate(t, euler, d, mode);
}
Tween Tween::scaleTo(Transform& t, const Vec3& to, float d) { return systemOf(t).scaleTo(t, to, d); }
Tween Tween::path(Transform& t, std::vector<Vec3> points, float d, int resolution) {
    return systemOf(t).path(t, std::move(points), d, resolution);
}

Tween Tween::to(World& w, std::function<float()> getter, std::function<void(float)> setter, float end, float d) {
    return TweenSystem::of(w).to(std::move(getter), std::move(setter), end, d);
}

Sequence Tween::sequence(World& world) { return Sequence::create(world); }

int Tween::killTweensOf(Transform& t, bool complete) { return killTweensOf(t.gameObject(), complete); }
int Tween::killTweensOf(Object& o, bool complete) {
    World* w = worldOf(o);
    return w ? TweenSystem::of(*w).killTweensOf(&o, complete) : 0;
}
int Tween::rewindTweensOf(Transform& t) { return rewindTweensOf(t.gameObject()); }
int Tween::rewindTweensOf(Object& o) {
    World* w = worldOf(o);
    return w ? TweenSystem::of(*w).rewindTweensOf(&o) : 0;
}
int Tween::playTweensOf(Transform& t) { return playTweensOf(t.gameObject()); }
int Tween::playTweensOf(Object& o) {
    World* w = worldOf(o);
    return w ? TweenSystem::of(*w).playTweensOf(&o) : 0;
}
int Tween::restartTweensOf(Transform& t) { return restartTweensOf(t.gameObject()); }
int Tween::restartTweensOf(Object& o) {
    World* w = worldOf(o);
    return w ? TweenSystem::of(*w).restartTweensOf(&o) : 0;
}
bool Tween::isTweening(Transform& t) { return isTweening(t.gameObject()); }
bool Tween::isTweening(Object& o) {
    World* w = worldOf(o);
    return w && TweenSystem::of(*w).isTweening(&o);
}

TweenSystem* Tween::system() const { return TweenSystem::byId(m_systemId); }

// ---- settings ----------------------------------------------------------------

#define BR_TWEEN_LIVE(h)                                                                                   \
    TweenSystem* sys = system();                                                                       \
    auto* h = sys ? sys->resolve(m_index, m_generation) : nullptr;                                \
    if (h && h->phase != TweenSystem::Phase::Running && h->phase != TweenSystem::Phase::Pending) h = nullptr

Tween& Tween::setDelay(float seconds) {
    BR_TWEEN_LIVE(h);
    // Fixed once the tween has started; a negative delay counts as none.
    if (h && !h->started) h->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::setEase(Ease ease) {
    BR_TWEEN_LIVE(h);
    // No started check, unlike delay and loops: the curve can be replaced while the tween runs.
    if (h) h->ease = ease;
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    BR_TWEEN_LIVE(h);
    if (h && !h->started) {
        // A negative count means endless and 0 plays once: -5 is stored as -1, 0 as 1 and 3 as 3.
        h->loops = loops < 0 ? -1 : std::max(1, loops);
        h->loopType = type;
    }
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    BR_TWEEN_LIVE(h);
    // There is one slot, so a second call replaces the first callback.
    if (h) sys->cold(m_index).onComplete = std::move(fn);
    return *this;
}

Tween& Tween::setTarget(Object* target) {
    BR_TWEEN_LIVE(h);
    if (h) h->target = Ref<Object>(target);
    return *this;
}

Tween& Tween::setUnscaled(bool unscaled) {
    BR_TWEEN_LIVE(h);
    if (h) h->unscaled = unscaled;
    return *this;
}

void Tween::kill(bool complete) {
    BR_TWEEN_LIVE(h);
    if (!h) return;
    // Only a top-level tween can be completed; one inside a sequence is marked Dead even when
    // complete is true, and its callback is not run here. The Dead phase makes every copy of the
    // handle inactive at once, but the slot itself is not released here.
    if (complete && !h->inSequence) sys->completeNow(m_index);
    else h->phase = TweenSystem::Phase::Dead;
}

void Tween::pause() {
    BR_TWEEN_LIVE(h);
    if (h) h->paused = true;
}

void Tween::play() {
    BR_TWEEN_LIVE(h);
    if (h) h->paused = false;
}

void Tween::rewind() {
    BR_TWEEN_LIVE(h);
    // A placed tween follows its sequence's timeline, so it is not rewound on its own.
    if (h && !h->inSequence) sys->rewindNow(m_index);
}

void Tween::restart() {
    BR_TWEEN_LIVE(h);
    if (h && !h->inSequence) {
        sys->rewindNow(m_index);
        // Cleared after rewindNow, which leaves the tween paused; in the other order it would stay
        // stopped.
        h->paused = false;
    }
}

bool Tween::isActive() const {
    BR_TWEEN_LIVE(h);
    return h != nullptr;
}

bool Tween::isPlaying() const {
    BR_TWEEN_LIVE(h);
    // True for a Pending tween too, as long as it is not paused.
    return h && !h->paused;
}

float Tween::duration() const {
    TweenSystem* sys = system();
    // This and the getters below skip the phase check, so a killed tween still reports its values
    // while its slot resolves, although isActive is already false.
    auto* h = sys ? sys->resolve(m_index, m_generation) : nullptr;
    return h ? h->duration : 0.0f;
}

float Tween::delay() const {
    TweenSystem* sys = system();
    auto* h = sys ? sys->resolve(m_index, m_generation) : nullptr;
    return h ? h->delay : 0.0f;
}

int Tween::loops() const {
    TweenSystem* sys = system();
    auto* h = sys ? sys->resolve(m_index, m_generation) : nullptr;
    // 0 marks a handle that no longer resolves, as setLoops stores either -1 or at least 1.
    return h ? h->loops : 0;
}

Ease Tween::ease() const {
    TweenSystem* sys = system();
    auto* h = sys ? sys->resolve(m_index, m_generation) : nullptr;
    return h ? h->ease : kDefaultEase;
}

double Tween::elapsed() const {
    TweenSystem* sys = system();
    auto* h = sys ? sys->resolve(m_index, m_generation) : nullptr;
    return h ? h->elapsed : 0.0;
}

#undef BR_TWEEN_LIVE

} // namespace engine
