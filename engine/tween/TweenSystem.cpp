/*
 * Steps and retires the tweens of a world, each kept in a slot addressed by index. Creation calls
 * fill a slot and list it as pending; animate moves it to the running list, advances its clock and
 * passes the time to gotoTime. That takes the start values through begin on the first evaluation,
 * turns time into loop and eased progress, and writes through apply or, for a sequence, through
 * evalSequence, which calls gotoTime again for the children. An ended top-level tween is marked
 * Dead and its slot is freed inside animate, so indices and references held during a step stay
 * good. A handle must match in system id, index and generation to reach its tween.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Sums of frame times drift: ten steps of 0.1 s must still end a 1 s tween.
constexpr double kTimeEpsilon = 1e-7;
} // namespace

namespace {
// Every system ever made, by id; null once destroyed. Slot 0 is no system.
std::vector<TweenSystem*>& systems() {
    static std::vector<TweenSystem*> all{nullptr};
    return all;
}
} // namespace

TweenSystem::TweenSystem(World& world) : m_world(world) {
    // The id is the index that push_back is about to fill, so it must be read first; the first
    // system gets 1.
    m_id = static_cast<uint32_t>(systems().size());
    systems().push_back(this);
}

// The entry is nulled, not erased, so the ids of later systems keep pointing at their own entries.
TweenSystem::~TweenSystem() { systems()[m_id] = nullptr; }

TweenSystem* TweenSystem::byId(uint32_t id) {
    auto& all = systems();
    return id < all.size() ? all[id] : nullptr;
}

TweenSystem& TweenSystem::of(World& world) { return world.system<TweenSystem>(); }

// ---- slots -------------------------------------------------------------------

void TweenSystem::reserve(size_t n) {
    // Hot and cold chunks grow in step, so an index valid in one is valid in the other. Asking for
    // 1025 slots gives two chunks of 1024. The outer vectors may reallocate, but the chunks they
    // point to stay put.
    while (m_hot.size() * kChunk < n) {
        m_hot.push_back(std::make_unique<Hot[]>(kChunk));
        m_cold.push_back(std::make_unique<Cold[]>(kChunk));
    }
    // The index lists get room for the whole pool, so pushing an index during a step need not
    // reallocate them.
    const size_t cap = m_hot.size() * kChunk;
    m_free.reserve(cap);
    m_pending.reserve(cap);
    m_running.reserve(cap);
}

uint32_t TweenSystem::allocate(Kind kind) {
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        // Growth is by a whole chunk, although just one more slot is asked for.
        if (m_count >= m_hot.size() * kChunk) reserve(static_cast<size_t>(m_count) + 1);
        index = m_count++;
    }
    Hot& h = hot(index);
    // The generation survives the reset. freeSlot has already raised it, and going back to 1 could
    // make old handles match the new tween. The cold part needs no reset because freeSlot cleared
    // it.
    const uint32_t generation = h.generation;
    h = Hot{};
    h.generation = generation;
    h.kind = kind;
    h.phase = Phase::Pending;
    m_pending.push_back(index);
    return index;
}

void TweenSystem::freeSlot(uint32_t index) {
    Hot& h = hot(index);
    // A second free must do nothing: it would put the index on the free list twice and give one
    // slot to two tweens.
    if (h.phase == Phase::Free) return;
    Cold& c = cold(index);
    // A sequence owns its children, so their slots go with it, through nested sequences too.
    for (auto& ch : c.children) freeSlot(ch.index);
    c.getter = nullptr;
    c.setter = nullptr;
    c.onComplete = nullptr;
    c.points.clear();
    c.lengths.clear();
    c.children.clear();
    c.timeline = 0;
    h.phase = Phase::Free;
    h.object.reset();
    h.target.reset();
    // Raising the generation makes existing handles stale. On overflow it skips 0, which resolve
    // treats as no tween.
    if (++h.generation == 0) h.generation = 1;
    m_free.push_back(index);
}

TweenSystem::Hot* TweenSystem::resolve(uint32_t index, uint32_t generation) {
    // The bound is tested before hot() because no chunk need exist for a larger index. A Dead slot
    // that is not yet freed still resolves.
    if (generation == 0 || index >= m_count) return nullptr;
    Hot& h = hot(index);
    return h.generation == generation && h.phase != Phase::Free ? &h : nullptr;
}

const TweenSystem::Hot* TweenSystem::resolve(uint32_t index, uint32_t generation) const {
    return const_cast<TweenSystem*>(this)->resolve(index, generation);
}

// ---- creation ----------------------------------------------------------------

uint32_t TweenSystem::transformTween(Kind kind, Transform& t, float duration) {
    const uint32_t i = allocate(kind);
    Hot& h = hot(i);
    h.object = Ref<GameObject>(&t.gameObject());
    // A negative duration becomes 0, which gotoTime finishes in a single evaluation. Start values
    // are not read here but in begin, so a delayed tween starts from wherever the object is by
    // then.
    h.duration = std::max(0.0f, duration);
    return i;
}

Tween TweenSystem::moveTo(Transform& t, const Vec3& to, float duration) {
    const uint32_t i = transformTween(Kind::Move, t, duration);
    hot(i).to = to;
    return handle(i);
}

Tween TweenSystem::localMove(Transform& t, const Vec3& to, float duration) {
    const uint32_t i = transformTween(Kind::LocalMove, t, duration);
    hot(i).to = to;
    return handle(i);
}

Tween TweenSystem::axisTween(Kind kind, Transform& t, int axis, float to, float duration) {
    const uint32_t i = transformTween(kind, t, duration);
    Hot& h = hot(i);
    // An axis out of range is pulled to the nearest one: -1 becomes 0 and 5 becomes 2. The other
    // components of `to` stay zero and must not be applied.
    h.axis = static_cast<uint8_t>(std::clamp(axis, 0, 2));
    h.to[h.axis] = to;
    return handle(i);
}

Tween TweenSystem::moveAxis(Transform& t, int axis, float to, float duration) {
    return axisTween(Kind::MoveAxis, t, axis, to, duration);
}

Tween TweenSystem::localMoveAxis(Transform& t, int axis, float to, float duration) {
    return axisTween(Kind::LocalMoveAxis, t, axis, to, duration);
}

Tween TweenSystem::localRotate(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
    const uint32_t i = transformTween(Kind::LocalRotate, t, duration);
    Hot& h = hot(i);
    h.to = euler;
    h.rotateMode = mode;
    return handle(i);
}

Tween TweenSystem::scaleTo(Transform& t, const Vec3& to, float duration) {
    const uint32_t i = transformTween(Kind::Scale, t, duration);
    hot(i).to = to;
    return handle(i);
}

Tween TweenSystem::path(Transform& t, std::vector<Vec3> points, float duration, int resolution) {
    const uint32_t i = transformTween(Kind::Path, t, duration);
    // An empty path still runs for its duration and completes: begin puts the start position in as
    // its one point, and apply keeps setting it.
    if (points.empty()) Log::warning("tween path on " + t.gameObject().path() + " has no points; the object stays");
    cold(i).points = std::move(points);
    (void)resolution; // straight segments: every resolution traces the same path
    return handle(i);
}

Tween TweenSystem::to(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    // A float tween has no object, and uses the x components of `from` and `to` alone.
    const uint32_t i = allocate(Kind::Float);
    Hot& h = hot(i);
    h.duration = std::max(0.0f, duration);
    h.to.x = end;
    Cold& c = cold(i);
    c.getter = std::move(getter);
    c.setter = std::move(setter);
    return handle(i);
}

Sequence TweenSystem::sequence() {
    const uint32_t i = allocate(Kind::Sequence);
    // Timeline time must pass evenly unless an ease is chosen for the sequence itself; the
    // children still have their own eases.
    hot(i).ease = Ease::Linear;
    return Sequence(m_id, i, hot(i).generation);
}

// ---- sequences ---------------------------------------------------------------

void TweenSystem::addChild(uint32_t seq, const Tween& t, Place place, double at) {
    Hot* s = resolve(seq, hot(seq).generation);
    if (!s || s->kind != Kind::Sequence) return;
    if (s->started) {
        Log::warning("tween sequence: nothing can be added once it has started");
        return;
    }
    // An index means nothing in another system, so a foreign handle is turned away before the
    // lookup.
    Hot* c = t.m_systemId == m_id ? resolve(t.m_index, t.m_generation) : nullptr;
    // Adding a sequence to itself would make layout recurse without end, and a tween with two
    // owners would be stepped by both.
    if (!c || t.m_index == seq || c->inSequence || c->started || c->phase == Phase::Dead) {
        Log::warning("tween sequence: only a fresh tween of the same world can be added");
        return;
    }
    // The index may still be in m_pending or m_running. This flag makes animate, killAll and the
    // calls by target pass over it there.
    c->inSequence = true;
    c->phase = Phase::Running; // stepped by its sequence from now on
    c->paused = false;
    cold(seq).children.push_back(Child{t.m_index, place, at});
    layout(seq);
}

uint32_t TweenSystem::addItem(uint32_t seq, Kind kind, Place place, double at, float duration) {
    const uint32_t i = allocate(kind);
    Hot& h = hot(i);
    h.duration = std::max(0.0f, duration);
    h.ease = Ease::Linear;
    h.inSequence = true;
    h.phase = Phase::Running;
    // No layout is needed here, since begin lays the sequence out before its first evaluation.
    cold(seq).children.push_back(Child{i, place, at});
    return i;
}

// Full length of a tween as its sequence sees it, delay and loops included: delay 0.5, duration 2
// and 3 loops give 6.5. An endless tween counts as one loop. A nested sequence is laid out first,
// because its timeline is the result of that.
double TweenSystem::span(uint32_t index) {
    Hot& h = hot(index);
    const int loops = std::max(1, h.loops);
    const double one = h.kind == Kind::Sequence ? (layout(index), cold(index).timeline) : h.duration;
    return h.delay + one * loops;
}

// Places the children from the current settings of each; settings may change
// until the sequence starts.
void TweenSystem::layout(uint32_t seq) {
    Cold& c = cold(seq);
    // `end` is the latest end so far and `lastStart` the start of the previous child, inserted
    // ones included. Append 1 s, Join 2 s, Append 1 s start at 0, 0 and 2, and the timeline is 3.
    double end = 0, lastStart = 0;
    for (auto& ch : c.children) {
        ch.span = span(ch.index);
        switch (ch.place) {
        case Place::Append: ch.at = end; break;
        case Place::Join: ch.at = lastStart; break;
        case Place::Insert: ch.at = ch.insertAt; break;
        }
        lastStart = ch.at;
        end = std::max(end, ch.at + ch.span);
    }
    c.timeline = end;
}

// ---- stepping ----------------------------------------------------------------

void TweenSystem::animate(double dt) {
    const double unscaledDt = m_world.unscaledDeltaTime();
    // Admit what was created since the last step.
    for (size_t k = 0; k < m_pending.size(); ++k) {
        const uint32_t i = m_pending[k];
        Hot& h = hot(i);
        // A tween killed before its first step goes straight back to the pool. Children are left
        // for their sequence to free.
        if (h.phase == Phase::Dead && !h.inSequence) freeSlot(i);
        else if (h.phase == Phase::Pending && !h.inSequence) {
            h.phase = Phase::Running;
            m_running.push_back(i);
        }
    }
    m_pending.clear();

    // Tweens created by callbacks in this pass go to m_pending, so they wait for the next call.
    const size_t n = m_running.size();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = m_running[k];
        Hot& h = hot(i);
        // The phase is tested at each turn because the callback of an earlier tween may have
        // killed this one.
        if (h.phase != Phase::Running || h.inSequence || h.paused) continue;
        h.elapsed += h.unscaled ? unscaledDt : dt;
        gotoTime(i, h.elapsed);
    }

    // Compacts the list in place and keeps its order. Slots are freed here, after the stepping, so
    // that no callback runs on a slot already handed back.
    size_t keep = 0;
    for (size_t k = 0; k < m_running.size(); ++k) {
        const uint32_t i = m_running[k];
        Hot& h = hot(i);
        // A tween that was admitted but not started can have joined a sequence since. It leaves
        // this list, but its slot now belongs to the sequence.
        if (h.inSequence) continue;
        if (h.phase == Phase::Dead) freeSlot(i);
        else if (h.phase == Phase::Running) m_running[keep++] = i;
    }
    m_running.resize(keep);
}

GameObject* TweenSystem::liveObject(const Hot& h, bool& ok) const {
    ok = true;
    GameObject* o = nullptr;
    // A ref that was never set is fine, as for float tweens; one that was set but yields nothing
    // means the object is gone. Callers must therefore test `ok`, not the returned pointer.
    if (!h.object.isNull()) {
        o = h.object.get();
        if (!o) ok = false;
    }
    if (ok && !h.target.isNull() && !h.target.get()) ok = false;
    return o;
}

void TweenSystem::gotoTime(uint32_t i, double time) {
    Hot& h = hot(i);
    // Pending is accepted as well, so completeNow can finish a tween that has not had its first
    // step.
    if (h.phase != Phase::Running && h.phase != Phase::Pending) return;
    if (time + kTimeEpsilon < h.delay) {
        if (!h.started) {
            h.lastTime = time;
            return;
        }
    }
    // A started tween can be asked for a time inside its delay when its sequence runs backwards;
    // it then sits at its start.
    if (time < h.delay) time = h.delay;
    bool ok;
    // This check must come before begin and apply, which use the object's transform without
    // testing it.
    GameObject* object = liveObject(h, ok);
    if (!ok) {
        h.phase = Phase::Dead; // the target is gone: end quietly
        return;
    }
    if (!h.started) {
        h.started = true;
        // Failure means the start value could not be read; the tween ends without calling
        // onComplete.
        if (!begin(i, object)) {
            h.phase = Phase::Dead;
            return;
        }
    }
    h.lastTime = time;

    const double local = time - h.delay;
    const double one = h.kind == Kind::Sequence ? cold(i).timeline : h.duration;
    int loops = h.loops < 0 ? -1 : std::max(1, h.loops);
    if (loops < 0 && (h.inSequence || one <= 0)) loops = 1; // endless only at the top, and never in no time
    int loop;
    double withinTime; // seconds into the loop
    bool complete = false;
    if (one <= 0) {
        // With no length the last loop is taken at its end at once. Two yoyo loops thus finish on
        // the start value, since loop 1 runs backwards.
        loop = loops - 1;
        withinTime = 0;
        complete = true;
    } else if (loops > 0 && local + kTimeEpsilon >= one * loops) {
        // The end belongs to the last loop. For 3 loops of 1 s at time 3 this gives loop 2 at 1 s,
        // where the division below would give loop 3 at 0.
        loop = loops - 1;
        withinTime = one;
        complete = true;
    } else {
        // Loops of 0.5 s at time 1.2 give loop 2 at 0.2 s. The epsilon can round up into the next
        // loop slightly early, which would make the remainder negative; hence the max.
        const double q = std::floor((local + kTimeEpsilon) / one);
        loop = static_cast<int>(q);
        withinTime = std::max(0.0, local - q * one);
    }
    const bool backwards = h.loopType == LoopType::Yoyo && (loop & 1);
    const double within = one <= 0 ? 1.0 : withinTime / one;
    const double p = backwards ? 1.0 - within : within;
    const int previousLoop = h.lastLoop;
    // A lastLoop of -1 means nothing was evaluated yet, so the first evaluation is not a loop
    // change, whichever loop it lands in.
    const bool loopChanged = previousLoop >= 0 && loop != previousLoop;
    h.lastLoop = loop;

    if (h.kind == Kind::Sequence) {
        if (loopChanged) {
            // Finish the loop that ended first, so items and callbacks at its
            // very end still run.
            const bool wasBackwards = h.loopType == LoopType::Yoyo && (previousLoop & 1);
            // The loop that ended is played to its far end: 0 if it ran backwards, its full length
            // if not. When one step passes several loops, those in between are not played.
            evalSequence(i, wasBackwards ? 0.0 : one, false, false, wasBackwards);
        }
        double t;
        // The linear case stays in double seconds; an eased one goes through float progress and is
        // scaled back to seconds.
        if (h.ease == Ease::Linear) t = backwards ? one - withinTime : withinTime;
        else t = static_cast<double>(evaluateEase(h.ease, static_cast<float>(p))) * one;
        evalSequence(i, t, loopChanged, loopChanged && h.loopType == LoopType::Restart, backwards);
    } else {
        apply(i, object, evaluateEase(h.ease, static_cast<float>(p)));
    }

    Hot& after = hot(i); // same slot; storage never moves
    // The phase is read again because a setter or a child's callback may have ended this tween
    // during the evaluation.
    if (complete && !after.doneFired && after.phase != Phase::Dead) {
        // Both marks are set before the callback, so a callback that completes this tween again
        // does not fire it twice. A child stays Running, because a later loop of its sequence may
        // need it.
        after.doneFired = true;
        if (!after.inSequence) after.phase = Phase::Dead;
        fire(cold(i).onComplete);
    }
}

bool TweenSystem::begin(uint32_t i, GameObject* object) {
    Hot& h = hot(i);
    Cold& c = cold(i);
    Transform* t = object ? &object->transform() : nullptr;
    switch (h.kind) {
    case Kind::Move:
    case Kind::MoveAxis: h.from = t->position(); break;
    case Kind::LocalMove:
    case Kind::LocalMoveAxis: h.from = t->localPosition(); break;
    case Kind::Scale: h.from = t->localScale(); break;
    case Kind::LocalRotate:
        // Fast blends rotations and takes the short way round, so three quarters of a turn becomes
        // a quarter turn the other way. Otherwise the Euler values themselves are blended and the
        // long turn is kept.
        if (h.rotateMode == RotateMode::Fast) {
            h.qFrom = t->localRotation();
            h.qTo = quatFromEuler(h.to);
        } else {
            h.from = t->localEulerAngles();
        }
        break;
    case Kind::Path: {
        const Vec3 start = t->position();
        // The start is put in front unless the first point is already there, so at least one point
        // exists from here on. Start (0,0,0) with points (3,0,0) and (3,4,0) gives lengths 0, 3
        // and 7.
        if (c.points.empty() || glm::distance(start, c.points.front()) > 1e-4f) c.points.insert(c.points.begin(), start);
        c.lengths.resize(c.points.size());
        float sum = 0;
        c.lengths[0] = 0;
        for (size_t k = 1; k < c.points.size(); ++k) {
            sum += glm::distance(c.points[k - 1], c.points[k]);
            c.lengths[k] = sum;
        }
        break;
    }
    case Kind::Float:
        // Without a getter the start value stays 0.
        if (c.getter) {
            try {
                h.from.x = c.getter();
            } catch (const std::exception& e) {
                failed(std::string("tween: reading the start value failed: ") + e.what());
                return false;
            }
        }
        break;
    // Settings of the children may have changed since they were added, so their places are worked
    // out once more.
    case Kind::Sequence: layout(i); break;
    case Kind::Callback:
    case Kind::Interval: break;
    }
    return true;
}

void TweenSystem::apply(uint32_t i, GameObject* object, float e) {
    Hot& h = hot(i);
    Transform* t = object ? &object->transform() : nullptr;
    switch (h.kind) {
    case Kind::Move: t->setPosition(h.from + (h.to - h.from) * e); break;
    case Kind::LocalMove: t->setLocalPosition(h.from + (h.to - h.from) * e); break;
    case Kind::MoveAxis: {
        // Only the one axis: whatever moves the others meanwhile still shows.
        Vec3 p = t->position();
        p[h.axis] = h.from[h.axis] + (h.to[h.axis] - h.from[h.axis]) * e;
        t->setPosition(p);
        break;
    }
    case Kind::LocalMoveAxis: {
        Vec3 p = t->localPosition();
        p[h.axis] = h.from[h.axis] + (h.to[h.axis] - h.from[h.axis]) * e;
        t->setLocalPosition(p);
        break;
    }
    case Kind::Scale: t->setLocalScale(h.from + (h.to - h.from) * e); break;
    case Kind::LocalRotate:
        if (h.rotateMode == RotateMode::Fast) t->setLocalRotation(glm::slerp(h.qFrom, h.qTo, e));
        else t->setLocalEulerAngles(h.from + (h.to - h.from) * e);
        break;
    case Kind::Path: {
        const Cold& c = cold(i);
        const size_t n = c.points.size();
        // One point means no segment to walk: the path was empty or its single point lay at the
        // start.
        if (n == 1) {
            t->setPosition(c.points[0]);
            break;
        }
        const float total = c.lengths[n - 1];
        // All points coincide, so there is no distance to divide up.
        if (total <= 0) {
            t->setPosition(c.points[n - 1]);
            break;
        }
        // Progress is measured along the distance, so long and short segments pass at the same
        // speed. With lengths 0, 3, 7 and e = 0.5, s is 3.5, k ends at 1 and f is 0.5 / 4 = 0.125.
        // The loop stops early enough for k + 1 to be a valid point.
        const float s = total * e;
        size_t k = 0;
        while (k + 2 < n && c.lengths[k + 1] < s) ++k;
        const float seg = c.lengths[k + 1] - c.lengths[k];
        // Two equal points in a row make a segment of length 0; it counts as passed instead of
        // dividing by zero.
        const float f = seg > 0 ? (s - c.lengths[k]) / seg : 1.0f;
        t->setPosition(c.points[k] + (c.points[k + 1] - c.points[k]) * f);
        break;
    }
    case Kind::Float: {
        Cold& c = cold(i);
        if (c.setter) {
            try {
                c.setter(h.from.x + (h.to.x - h.from.x) * e);
            } catch (const std::exception& ex) {
                failed(std::string("tween: writing the value failed: ") + ex.what());
                // Ending the tween keeps a failing setter from being called at every step, and
                // gotoTime then skips onComplete.
                h.phase = Phase::Dead;
            }
        }
        break;
    }
    case Kind::Sequence:
    case Kind::Callback:
    case Kind::Interval: break;
    }
}

void TweenSystem::evalSequence(uint32_t i, double t, bool loopChanged, bool restartLoop, bool backwards) {
    const size_t n = cold(i).children.size();
    if (loopChanged) {
        // A new loop: completions and callbacks may run again; a restarting
        // loop first puts the children back, latest first, so the earliest
        // start value wins.
        for (size_t k = n; k-- > 0;) {
            // With a move from 0 to 5 followed by one from 5 to 9, rewinding the second writes 5
            // and then the first writes 0, which is where the new loop must begin.
            const uint32_t ci = cold(i).children[k].index;
            Hot& c = hot(ci);
            if (c.phase == Phase::Dead) continue;
            if (restartLoop) rewindValues(ci);
            // A yoyo loop gets no rewind, so the flag has to be cleared here too.
            c.doneFired = false;
        }
    }
    for (size_t step = 0; step < n; ++step) {
        // Going backwards, the earlier child writes last. When two children drive the same value,
        // the later one returns to its start and the earlier one then has the final say.
        const size_t k = backwards ? n - 1 - step : step;
        const Child ch = cold(i).children[k];
        Hot& c = hot(ch.index);
        if (c.phase == Phase::Dead) continue;
        double local = t - ch.at;
        if (c.kind == Kind::Callback) {
            // A callback runs once per loop, when the time reaches its place, and not in a
            // backwards loop. A step that jumps past the place still runs it.
            if (!backwards && local >= 0 && !c.doneFired) {
                c.doneFired = true;
                fire(cold(ch.index).onComplete);
            }
            continue;
        }
        if (local < 0) {
            // A child whose time has not come must not start, or it would take its start values
            // before the children ahead of it have finished.
            if (!c.started) continue;
            local = 0;
        }
        // A child that is overrun is evaluated exactly at its end, so it reaches its end value and
        // completes even if one long step covers all of it.
        if (local > ch.span) local = ch.span;
        // A finished child has lastTime equal to its span, so it stops writing to its target while
        // the sequence goes on.
        if (local == c.lastTime && c.started) continue;
        gotoTime(ch.index, local);
    }
}

// Puts a started tween's target back at its start values.
void TweenSystem::rewindValues(uint32_t i) {
    Hot& h = hot(i);
    if (h.kind == Kind::Sequence) {
        const size_t n = cold(i).children.size();
        // Latest first, for the same reason as in evalSequence.
        for (size_t k = n; k-- > 0;) rewindValues(cold(i).children[k].index);
    } else if (h.started && h.phase != Phase::Dead) {
        bool ok;
        GameObject* o = liveObject(h, ok);
        if (ok) apply(i, o, evaluateEase(h.ease, 0.0f));
    }
    // The tween stays started and keeps its `from` values, so a replay begins where the first run
    // did and not where the object is now.
    h.lastTime = -1;
    h.lastLoop = -1;
    h.doneFired = false;
}

void TweenSystem::rewindNow(uint32_t i) {
    Hot& h = hot(i);
    // A tween that has not started has changed nothing, so there is nothing to put back.
    if (h.started) rewindValues(i);
    // The clock goes back to 0, so the delay is waited out again.
    h.elapsed = 0;
    h.lastTime = -1;
    h.lastLoop = -1;
    h.doneFired = false;
    h.paused = true;
}

void TweenSystem::completeNow(uint32_t i) {
    Hot& h = hot(i);
    if (h.phase != Phase::Running && h.phase != Phase::Pending) return;
    // With lastLoop 4 the count becomes 5, which gives span a finite end; before the first
    // evaluation it becomes 1.
    if (h.loops < 0) h.loops = std::max(0, h.lastLoop) + 1; // endless: finish the loop in progress
    const double end = span(i);
    h.elapsed = end;
    h.paused = false;
    gotoTime(i, end);
    Hot& after = hot(i);
    // A top-level tween must not go on running after this call, whatever gotoTime left; a child
    // remains with its sequence.
    if (after.phase != Phase::Dead && !after.inSequence) after.phase = Phase::Dead;
}

void TweenSystem::fire(std::function<void()>& fn) {
    if (!fn) return;
    // Exceptions stop here, so one failing callback does not keep the remaining tweens from being
    // stepped.
    try {
        fn();
    } catch (const std::exception& e) {
        failed(std::string("tween callback failed: ") + e.what());
    } catch (...) {
        failed("tween callback failed");
    }
}

void TweenSystem::failed(std::string message) {
    // Logging comes first because the next line moves the message away.
    Log::error(message);
    m_world.noteFailure(std::move(message));
}

// ---- by target ---------------------------------------------------------------

bool TweenSystem::matches(const Hot& h, const Ref<Object>& target) const {
    // An explicit target replaces the object: such a tween is no longer found through the object
    // it moves.
    if (!h.target.isNull()) return h.target == target;
    // The two ref types differ, so slot and generation are compared. A new object in a reused slot
    // has another generation and does not match.
    return !h.object.isNull() && h.object.slot() == target.slot() && h.object.generation() == target.generation();
}

template <class F>
int TweenSystem::forTopLevelOf(const Object* target, F&& fn) {
    if (!target) return 0;
    const Ref<Object> ref(const_cast<Object*>(target));
    int count = 0;
    // Sizes fixed first: tweens that callbacks create meanwhile are left alone.
    const size_t running = m_running.size();
    for (size_t k = 0; k < running; ++k) {
        const uint32_t i = m_running[k];
        Hot& h = hot(i);
        // Tested at each turn, since a completion callback run by `fn` may have ended tweens
        // further on.
        if (h.phase != Phase::Running || h.inSequence || !matches(h, ref)) continue;
        fn(i);
        ++count;
    }
    const size_t pending = m_pending.size();
    for (size_t k = 0; k < pending; ++k) {
        const uint32_t i = m_pending[k];
        Hot& h = hot(i);
        if (h.phase != Phase::Pending || h.inSequence || !matches(h, ref)) continue;
        fn(i);
        ++count;
    }
    return count;
}

int TweenSystem::killTweensOf(const Object* target, bool complete) {
    return forTopLevelOf(target, [&](uint32_t i) {
        if (complete) completeNow(i);
        else hot(i).phase = Phase::Dead;
    });
}

int TweenSystem::rewindTweensOf(const Object* target) {
    return forTopLevelOf(target, [&](uint32_t i) { rewindNow(i); });
}

int TweenSystem::playTweensOf(const Object* target) {
    return forTopLevelOf(target, [&](uint32_t i) { hot(i).paused = false; });
}

int TweenSystem::restartTweensOf(const Object* target) {
    return forTopLevelOf(target, [&](uint32_t i) {
        // rewindNow leaves the tween paused, so the flag must be cleared after it.
        rewindNow(i);
        hot(i).paused = false;
    });
}

bool TweenSystem::isTweening(const Object* target) const {
    return const_cast<TweenSystem*>(this)->forTopLevelOf(target, [](uint32_t) {}) > 0;
}

void TweenSystem::killAll(bool complete) {
    for (auto* list : {&m_running, &m_pending}) {
        const size_t n = list->size();
        // Access is by index because completion callbacks may append to m_pending, which would
        // invalidate iterators.
        for (size_t k = 0; k < n; ++k) {
            const uint32_t i = (*list)[k];
            Hot& h = hot(i);
            if (h.inSequence || (h.phase != Phase::Running && h.phase != Phase::Pending)) continue;
            if (complete) completeNow(i);
            else h.phase = Phase::Dead;
        }
    }
}

size_t TweenSystem::activeCount() const {
    size_t n = 0;
    for (uint32_t i : m_running) {
        const Hot& h = hot(i);
        // Dead tweens stay listed until the next sweep, so the list sizes alone would count too
        // many.
        n += (h.phase == Phase::Running && !h.inSequence) ? 1 : 0;
    }
    for (uint32_t i : m_pending) {
        const Hot& h = hot(i);
        n += (h.phase == Phase::Pending && !h.inSequence) ? 1 : 0;
    }
    return n;
}

} // namespace engine
