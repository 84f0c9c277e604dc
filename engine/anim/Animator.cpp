/*
 * Runs a data-driven state machine and turns the current state into offsets on named child parts.
 * AnimatorSystem drives it by calling step, which tries one transition, advances a clock measured
 * in cycles, fires the events passed, and then writes the pose. Most entry points go through
 * ready, which loads the controller lazily, so parameters and states can be used before the first
 * step. Parameter setters only store numbers and raise a flag, and the transition check reads both
 * on the next step. Parts are bound to their rest transforms once, and each pose is written as
 * rest plus offset, so offsets do not pile up from frame to frame.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SameBits.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/view/MeshRenderer.h"

namespace engine {
namespace {
// Events of one step never fire more than this many loops' worth, however
// long the frame (a stalled frame must not fire a volley of shots).
constexpr int kMaxLoopsPerStep = 4;

bool inMask(uint32_t mask, int slot) { return (mask >> slot) & 1u; }

// True when the object and everything below it hold mesh renderers and
// nothing else: a gun that shoots from its muzzle, a collider, an emitter or
// any game component reads the part's place, so it is not "meshes only".
bool onlyMeshesBelow(const GameObject& o) {
    // Classes derived from MeshRenderer pass the cast too. A single other component anywhere in
    // the subtree makes the whole answer false.
    for (const auto& c : o.components())
        if (!dynamic_cast<const MeshRenderer*>(c.get())) return false;
    for (const auto& child : o.transform().children())
        if (!onlyMeshesBelow(*child)) return false;
    return true;
}
} // namespace

// Leaves the system's list, so that it does not keep a pointer to a dead animator. The lookup is
// checked for null because the system may not exist at this point.
Animator::~Animator() {
    if (m_systemIndex >= 0)
        if (auto* s = world().findSystem<AnimatorSystem>()) s->withdraw(this);
}

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .field("oneShotRotate", &Animator::oneShotRotate)
        .field("oneShotMove", &Animator::oneShotMove);
    t.op("setTrigger", &Animator::setTriggerOp)
        .op("resetTrigger", &Animator::resetTriggerOp)
        .op("play", &Animator::playOp);
}

// The reset put off by onDisable happens here, before enrolling, so the first step already sees
// the default state. It overwrites every parameter, so values set while the animator was disabled
// are lost unless keepStateOnDisable is set.
void Animator::onEnable() {
    if (m_needsReset) {
        m_needsReset = false;
        resetToDefaults();
    }
    AnimatorSystem::of(world()).enroll(this);
}

void Animator::onDisable() {
    if (auto* s = world().findSystem<AnimatorSystem>()) s->withdraw(this);
    // Parts return to rest at once, while the state and parameters wait for onEnable. Without a
    // loaded controller nothing has been posed and there is nothing to reset.
    if (!keepStateOnDisable && m_controller) {
        restoreRest();
        m_needsReset = true;
    }
}

// ---- controller and parameters -------------------------------------------------

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    m_controller = std::move(c);
    // Counts as the one load attempt, so ready will not fetch the named controller over this one,
    // even when the pointer passed in is null.
    m_loadTried = true;
    resetToDefaults();
}

// Tries the named controller once and remembers the attempt even if the name was empty or the load
// failed, so a missing controller does not cost a lookup on every call. A name assigned after that
// attempt is not picked up.
bool Animator::ready() {
    if (!m_controller && !m_loadTried) {
        m_loadTried = true;
        if (!controller.empty()) {
            m_controller = AnimatorSystem::of(world()).controller(controller.name);
            if (m_controller) resetToDefaults();
        }
    }
    return m_controller != nullptr;
}

const AnimatorController* Animator::controllerData() { return ready() ? m_controller.get() : nullptr; }

void Animator::resetToDefaults() {
    if (!m_controller) return;
    const auto& ps = m_controller->parameters();
    // Every parameter type shares one float array, indexed like the controller's parameter list: a
    // bool or trigger that defaults to true becomes 1.0, otherwise 0.0.
    m_values.assign(ps.size(), 0.0f);
    for (size_t k = 0; k < ps.size(); ++k)
        m_values[k] = ps[k].type == AnimParamType::Float ? ps[k].defaultFloat : (ps[k].defaultBool ? 1.0f : 0.0f);
    m_blending = false;
    // With no applied parts on record, a transition taken before the next pose has nothing to
    // blend from and cuts straight to its target.
    m_appliedMask = 0;
    enterState(m_controller->defaultState());
}

void Animator::warnMissing(std::string_view name) {
    for (auto& w : m_warned)
        if (w == name) return;
    m_warned.emplace_back(name);
    Log::warning("animator on " + gameObject().path() + ": controller \"" + m_controller->name() +
                 "\" has no parameter \"" + std::string(name) + "\"");
}

// Returns -1 when there is no controller or no such name. The setters and getters accept that id
// and do nothing or return zero, so callers need no check of their own.
int Animator::parameterId(std::string_view name) {
    if (!ready()) return -1;
    const int id = m_controller->parameterIndex(name);
    if (id < 0) warnMissing(name);
    return id;
}

// The key is shared by all controllers, but the index into m_values belongs to this one, so it is
// looked up on each call.
int Animator::idOf(AnimParam p) {
    if (!ready()) return -1;
    const int id = m_controller->parameterIndexOfKey(p.key);
    if (id < 0) warnMissing(AnimatorController::parameterName(p.key));
    return id;
}

void Animator::setFloat(int id, float value) {
    // Writing the value already held leaves m_valuesChanged alone, so code that sets the same
    // speed every frame does not force the transitions to be checked again.
    if (ready() && id >= 0 && id < static_cast<int>(m_values.size()) && !sameBits(m_values[id], value)) {
        m_values[id] = value;
        m_valuesChanged = true;
    }
}
void Animator::setBool(int id, bool value) { setFloat(id, value ? 1.0f : 0.0f); }
void Animator::setTrigger(int id) { setBool(id, true); }

void Animator::setFloat(std::string_view name, float value) { setFloat(parameterId(name), value); }
void Animator::setBool(std::string_view name, bool value) { setBool(parameterId(name), value); }
void Animator::setTrigger(std::string_view name) { setBool(parameterId(name), true); }
void Animator::resetTrigger(std::string_view name) { setBool(parameterId(name), false); }

float Animator::getFloat(std::string_view name) {
    const int id = parameterId(name);
    return id >= 0 ? m_values[id] : 0.0f;
}
bool Animator::getBool(std::string_view name) {
    const int id = parameterId(name);
    return id >= 0 && m_values[id] != 0.0f;
}
bool Animator::getTrigger(std::string_view name) { return getBool(name); }

const std::string& Animator::currentStateName() {
    // The function returns a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    return ready() ? m_controller->states()[m_state].name : none;
}

bool Animator::isInState(std::string_view name) { return ready() && m_controller->states()[m_state].name == name; }

void Animator::play(std::string_view stateName, float normalizedTime) {
    if (!ready()) return;
    const int s = m_controller->stateIndex(stateName);
    if (s < 0) {
        Log::warning("animator on " + gameObject().path() + ": controller \"" + m_controller->name() +
                     "\" has no state \"" + std::string(stateName) + "\"");
        return;
    }
    m_blending = false;
    enterState(s);
    // Must follow enterState, which zeroes the clock. The next step fires events from this time
    // onward, so playing from 0.5 skips an event at 0.2.
    m_time = std::max(0.0f, normalizedTime);
}

// ---- state machine ---------------------------------------------------------------

void Animator::enterState(int state) {
    m_state = state;
    m_time = 0;
    // Also rises when a state re-enters itself, which comparing state numbers would miss;
    // fireEvents relies on this to stop.
    ++m_entered;
    // The transitions out of the new state have not been tried yet, so the shortcut in
    // tryTransitions must not apply.
    m_valuesChanged = true;
    // Whether a way out waits for an exit time: then time alone may open it.
    const auto& all = m_controller->transitions();
    m_timedWayOut = false;
    for (int i : m_controller->anyStateTransitions()) m_timedWayOut |= all[i].exitTime >= 0;
    for (int i : m_controller->states()[m_state].transitions) m_timedWayOut |= all[i].exitTime >= 0;
}

// All conditions must hold, and a negative exit time means there is none. The clock counts whole
// cycles, so in a looping state an exit time of 0.9 holds back the transition only until 0.9 of
// the first cycle and stays open from then on. The small tolerance lets a clock that falls short
// by rounding still pass. Set tests the same as True here; the difference is that tryTransitions
// clears it afterwards.
bool Animator::passes(const AnimTransition& t) const {
    if (t.exitTime >= 0 && m_time + 1e-6 < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        const float v = m_values[c.parameter];
        switch (c.test) {
        case AnimTest::Greater: if (!(v > c.value)) return false; break;
        case AnimTest::Less: if (!(v < c.value)) return false; break;
        case AnimTest::True:
        case AnimTest::Set: if (v == 0.0f) return false; break;
        case AnimTest::False: if (v != 0.0f) return false; break;
        }
    }
    return true;
}

bool Animator::tryTransitions() {
    // The conditions read only the parameters and the time: with neither
    // able to change the answer, the last one stands.
    if (!m_valuesChanged && !m_timedWayOut) return false;
    // Cleared before the search; if a transition is taken, enterState raises it again so the new
    // state is examined on the next step. At most one transition is taken per call.
    m_valuesChanged = false;
    const auto& all = m_controller->transitions();
    const AnimTransition* taken = nullptr;
    // Any-state transitions come before the state's own, and within each list the first that
    // passes wins, so list order is priority. One that leads back to the current state is skipped
    // unless it allows toSelf, otherwise a lasting condition would restart the state on every
    // step.
    for (int i : m_controller->anyStateTransitions()) {
        const AnimTransition& t = all[i];
        if (t.to == m_state && !t.toSelf) continue;
        if (passes(t)) {
            taken = &t;
            break;
        }
    }
    if (!taken)
        for (int i : m_controller->states()[m_state].transitions)
            if (passes(all[i])) {
                taken = &all[i];
                break;
            }
    if (!taken) return false;
    // The triggers it used are spent.
    for (const auto& c : taken->conditions)
        if (c.test == AnimTest::Set) m_values[c.parameter] = 0.0f;
    // The blend starts from the offsets last applied, not from the old state's pose, so
    // interrupting a blend half way carries on from the mixture without a jump. Requiring a
    // positive length also keeps the division in applyPose valid.
    if (taken->blend > 0 && m_appliedMask) {
        m_from = m_applied;
        m_fromMask = m_appliedMask;
        m_blending = true;
        m_blendTime = 0;
        m_blendDuration = taken->blend;
    } else {
        m_blending = false;
    }
    enterState(taken->to);
    return true;
}

// The transition comes first, so a parameter set before this step affects the pose written in it.
// Parts are bound before any pose is written, while they still stand at rest.
void Animator::step(float dt) {
    if (!ready()) return;
    if (!m_partsBound) bindParts();
    tryTransitions();

    const AnimState& s = m_controller->states()[m_state];
    const double before = m_time;
    // Dividing by the duration turns seconds into cycles: 0.1 s at normal speeds in a state
    // lasting 0.5 s adds 0.2.
    m_time += static_cast<double>(dt) * speed * s.speed / s.duration;
    if (!s.events.empty() && m_time > before) {
        // An event may destroy this animator, so the reference is tested before any member is
        // touched again. If the event changed the state instead, applyPose reads the new one.
        const Ref<Animator> self(this);
        fireEvents(before, m_time);
        if (!self) return;
    }
    applyPose(dt);
}

// Fires the events in the half-open span from `from` up to but not including `to`, so one lying on
// the border of two steps fires once. In a loop going from 0.9 to 2.3, an event at 0.5 is tested
// at 0.5, 1.5 and 2.5, and only 1.5 fires. A one-shot state has the single pass 0, however far its
// clock runs on.
void Animator::fireEvents(double from, double to) {
    const AnimState& s = m_controller->states()[m_state];
    const uint64_t entered = m_entered;
    const Ref<Animator> self(this);
    const long first = s.loop ? static_cast<long>(std::floor(from)) : 0;
    // A step from 0.2 to 10.5 visits loops 0 to 3 only. The clock has already moved on, so the
    // later events are dropped, not postponed.
    const long last = s.loop ? std::min<long>(static_cast<long>(std::floor(to)), first + kMaxLoopsPerStep - 1) : 0;
    for (long loop = first; loop <= last; ++loop) {
        for (const auto& e : s.events) {
            const double at = static_cast<double>(loop) + e.time;
            if (at < from || at >= to) continue;
            fire(e);
            // The call may have changed the state, disabled or destroyed us.
            if (!self || m_entered != entered || !isActiveAndEnabled()) return;
        }
    }
}

namespace {
// Depth first below `o`, active objects only: the first that has the operation takes it.
bool callBelow(ComponentRegistry& registry, GameObject& o, const AnimEvent& e) {
    for (auto& child : o.transform().children()) {
        GameObject& c = *child;
        // An inactive child hides its whole subtree from the search.
        if (!c.activeInHierarchy()) continue;
        if (registry.callOn(c, e.op, e.arg) || callBelow(registry, c, e)) return true;
    }
    return false;
}
} // namespace

// An event with a path goes to that object alone. Without one, this object is asked first and then
// its descendants.
void Animator::fire(const AnimEvent& e) {
    auto& registry = ComponentRegistry::instance();
    GameObject* receiver = &gameObject();
    if (!e.path.empty()) {
        Transform* t = transform().find(e.path);
        if (!t) {
            warnEvent(e, "no child \"" + e.path + "\" to receive the event \"" + e.op + "\"");
            return;
        }
        receiver = &t->gameObject();
    }
    if (registry.callOn(*receiver, e.op, e.arg)) return;
    // The receiver is often a child (the gun in the character's hand).
    if (e.path.empty() && callBelow(registry, *receiver, e)) return;
    warnEvent(e, "nothing here has the operation \"" + e.op + "\" that the event calls");
}

// The event's address serves as its identity, so each event warns at most once per animator,
// whichever problem it met first.
void Animator::warnEvent(const AnimEvent& e, const std::string& problem) {
    for (const void* w : m_warnedEvents)
        if (w == &e) return;
    m_warnedEvents.push_back(&e);
    Log::warning("animator on " + gameObject().path() + " (controller \"" + m_controller->name() +
                 "\", state \"" + m_controller->states()[m_state].name + "\"): " + problem);
}

// ---- pose ------------------------------------------------------------------------

void Animator::rebindParts() {
    // Must run before binding: bindParts records the current transforms as rest, so a part still
    // posed would have its offset built into its rest pose.
    restoreRest();
    m_partsBound = false;
    bindParts();
}

void Animator::bindParts() {
    m_partsBound = true;
    for (auto& p : m_parts) p = Part{};
    m_boundMask = m_meshesOnlyMask = 0;
    // Depth first below this object; the first part of each name wins.
    std::vector<GameObject*> stack;
    auto& top = gameObject().transform().children();
    // Children are pushed in reverse so that they pop in order: A, B, C go on as C, B, A and A is
    // visited first. This decides which object wins when names repeat.
    for (size_t k = top.size(); k-- > 0;) stack.push_back(top[k].get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (int s = 0; s < kPartSlotCount; ++s) {
            Part& p = m_parts[s];
            if (p.object.isNull() && o->name() == PoseLibrary::partName(static_cast<PartSlot>(s))) {
                p.object = Ref<GameObject>(o);
                p.restPosition = o->transform().localPosition();
                p.restRotation = o->transform().localRotation();
                m_boundMask |= 1u << s;
                // Worked out at binding, since walking the subtree on every step would be costly.
                // A component added below the part later is noticed only by rebindParts.
                if (onlyMeshesBelow(*o)) m_meshesOnlyMask |= 1u << s;
                break;
            }
        }
        auto& kids = o->transform().children();
        for (size_t k = kids.size(); k-- > 0;) stack.push_back(kids[k].get());
    }
}

// Touches only the parts in the applied mask, leaving transforms the animator has not posed to
// whoever else sets them.
void Animator::restoreRest() {
    for (int s = 0; s < kPartSlotCount; ++s) {
        if (!inMask(m_appliedMask, s)) continue;
        if (GameObject* o = m_parts[s].object.get()) {
            o->transform().setLocalPosition(m_parts[s].restPosition);
            o->transform().setLocalRotation(m_parts[s].restRotation);
        }
    }
    m_appliedMask = 0;
    m_blending = false;
}

void Animator::applyPose(float dt) {
    const AnimState& s = m_controller->states()[m_state];
    const double t = m_time;
    // A loop keeps the fraction, so 2.25 gives 0.25, while a one-shot holds its last pose once
    // past 1.
    const float phase = s.loop ? static_cast<float>(t - std::floor(t)) : static_cast<float>(std::min(t, 1.0));
    PoseLibrary::evaluate(s.pose, phase, s.poseParams, oneShotRotate, oneShotMove, m_current);
    const uint32_t mask = PoseLibrary::partMask(s.pose);

    uint32_t write = mask;
    float w = 1.0f;
    const bool blending = m_blending;
    if (blending) {
        m_blendTime += dt;
        const float x = std::clamp(m_blendTime / m_blendDuration, 0.0f, 1.0f);
        // Smoothstep easing, slow at both ends: a quarter of the way through, x = 0.25 gives a
        // weight of about 0.16.
        w = x * x * (3.0f - 2.0f * x);
        // Parts of the old pose are written too, so they ease back to no offset instead of
        // snapping to rest when the blend starts.
        write |= m_fromMask;
        // Only ends the blend for the next step; this one still writes with weight 1, which lands
        // exactly on the new pose.
        if (x >= 1.0f) m_blending = false;
    }
    // Parts the last pose moved and this one leaves alone go back to rest.
    for (uint32_t stale = m_appliedMask & ~write; stale; stale &= stale - 1) {
        const int k = std::countr_zero(stale);
        if (GameObject* o = m_parts[k].object.get()) {
            o->transform().setLocalPosition(m_parts[k].restPosition);
            o->transform().setLocalRotation(m_parts[k].restRotation);
        }
    }
    // What this step writes to the parts' offsets, posed or not.
    for (uint32_t left = write; left; left &= left - 1) {
        const int k = std::countr_zero(left);
        PartOffset off = inMask(mask, k) ? m_current[k] : PartOffset{};
        if (blending) {
            const PartOffset from = inMask(m_fromMask, k) ? m_from[k] : PartOffset{};
            off.rotate = from.rotate + (off.rotate - from.rotate) * w;
            off.move = from.move + (off.move - from.move) * w;
        }
        m_applied[k] = off;
    }
    // Records parts whose transforms may be skipped below as well, so a blend starting while
    // undrawn still has the right offsets to start from.
    m_appliedMask = write;
    // The parts that exist and someone reads (all of them while drawn).
    const uint32_t pose = write & m_boundMask & (m_undrawn ? ~m_meshesOnlyMask : ~0u);
    // The part objects lie apart in memory: ask for all of them before the
    // first is read, so their cache misses overlap instead of queueing.
    GameObject* objects[kPartSlotCount];
    // Fills only the entries whose bit is set in the pose mask. The writing loop below walks the
    // same mask, so it never reads an unset entry.
    for (uint32_t left = pose; left; left &= left - 1) {
        const int k = std::countr_zero(left);
        objects[k] = m_parts[k].object.get();
        if (objects[k]) __builtin_prefetch(&objects[k]->transform().localPosition());
    }
    for (uint32_t left = pose; left; left &= left - 1) {
        const int k = std::countr_zero(left);
        GameObject* o = objects[k];
        if (!o) continue;
        const PartOffset& off = m_applied[k];
        Part& p = m_parts[k];
        Transform& tr = o->transform();
        // A value the transform already holds is not written again, so the
        // part's pose stamp stays and what caches its world pose stays valid.
        // Compared bit for bit: the transform ends exactly as if written.
        const Vec3 position = p.restPosition + off.move;
        if (!sameBits(tr.localPosition(), position)) tr.setLocalPosition(position);
        // An unchanged angle skips the quaternion maths. The transform is still compared with what
        // it stored last time, so a rotation changed from elsewhere, or put back by restoreRest,
        // is written again.
        if (p.hasPosed && sameBits(p.posedFrom, off.rotate)) {
            if (!sameBits(tr.localRotation(), p.posedStored)) tr.setLocalRotation(p.posed);
            continue;
        }
        p.posedFrom = off.rotate;
        p.posed = p.restRotation * PoseLibrary::eulerToQuat(off.rotate);
        tr.setLocalRotation(p.posed);
        // Read back after the write because the transform may not hold exactly the bits it was
        // given; comparing with the value handed in could then differ on every step.
        p.posedStored = tr.localRotation();
        p.hasPosed = true;
    }
}

} // namespace engine
