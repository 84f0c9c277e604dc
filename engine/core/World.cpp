/*
 * Runs a world of game objects: it owns the object tree under two hidden roots, calls component
 * lifecycle hooks, and drives frames, delayed calls and coroutines. step() fixes the order within
 * a frame: systems begin, pending starts, fixed steps, updates, delayed calls, coroutines,
 * animation, late updates, systems end, destruction, then boundary functions. Components are known
 * by their index in m_components, which follows creation order, and the phase lists hold those
 * indices sorted. Callbacks may change almost anything while a list is being walked, so loops go
 * by index, additions are merged between calls, and removals are marked first and swept later.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Live worlds, oldest first; the newest is current.
std::vector<World*>& liveWorlds() {
    // Built on the first call, so the list exists before any world registers itself, whatever the
    // order of static initialisation.
    static std::vector<World*> worlds;
    return worlds;
}
// Absorbs rounding in summed times: ten steps of 0.1 add up to slightly less than 1.0, yet a call
// due at 1.0 should run on the tenth.
constexpr double kTimeEpsilon = 1e-7;

// Runs `fn` and turns an exception into a log line and a noted failure, so one failing callback
// does not stop the rest of the frame. `where` matters when `who` is null; with neither, the
// failure is logged but counted nowhere.
template <class F>
void guard(const Component* who, const char* what, F&& fn, World* where = nullptr) {
    std::string message;
    try {
        fn();
        return;
    } catch (const std::exception& e) {
        message = (who ? who->typeName() + " on " + who->gameObject().path() : std::string("world")) + ": " + what +
                  " failed: " + e.what();
    } catch (...) {
        message = (who ? who->typeName() : std::string("world")) + ": " + what + " failed";
    }
    Log::error(message);
    if (World* w = who ? &who->world() : where) w->noteFailure(std::move(message));
}
} // namespace

// Both hidden roots carry the scene-root flag twice, on the object and on its transform, because
// Transform::parent() reads its own copy. They are marked active by hand, since they have no
// parent to take the state from and everything below derives its state from them.
World::World() : m_clock(std::make_unique<SystemClock>()) {
    m_sceneRoot = std::make_unique<GameObject>(*this, "<scene>");
    m_sceneRoot->m_isSceneRoot = true;
    m_sceneRoot->m_transform.m_isSceneRoot = true;
    m_sceneRoot->m_activeInHierarchy = true;
    m_keptRoot = std::make_unique<GameObject>(*this, "<kept>");
    m_keptRoot->m_isSceneRoot = true;
    m_keptRoot->m_transform.m_isSceneRoot = true;
    m_keptRoot->m_activeInHierarchy = true;
    liveWorlds().push_back(this);
    m_components.reserve(1024);
}

World::~World() {
    m_tearingDown = true;
    // Components see onDisable/onDestroy, so statics they own are released.
    for (auto* root : {m_sceneRoot.get(), m_keptRoot.get()})
        for (size_t i = 0; i < root->transform().m_children.size(); ++i) teardown(root->transform().m_children[i].get());
    // Coroutine frames go before the objects they may refer to, and the systems go after the
    // objects, so that component destructors still find them.
    for (auto& r : m_routines)
        if (r.handle) r.handle.destroy();
    m_routines.clear();
    m_invokes.clear();
    m_sceneRoot.reset();
    m_keptRoot.reset();
    m_systems.clear();
    // Removed last, so current() can still return this world while handlers run above. Erasing by
    // value lets worlds be destroyed in any order.
    std::erase(liveWorlds(), this);
}

// When the newest world is destroyed, the one made before it becomes current again.
World* World::current() { return liveWorlds().empty() ? nullptr : liveWorlds().back(); }

void World::guarded(const Component* who, const char* what, const std::function<void()>& fn) { guard(who, what, fn, this); }

// Counts every failure but keeps the text of the first, which is often the cause of those after
// it: three failures leave a count of 3 and the first message.
void World::noteFailure(std::string message) {
    if (m_failureCount++ == 0) m_firstFailure = std::move(message);
}

void World::clearFailures() {
    m_failureCount = 0;
    m_firstFailure.clear();
}

void World::addSystem(std::type_index type, std::unique_ptr<Subsystem> s) {
    Subsystem* raw = s.get();
    auto old = m_systemByType.find(type);
    if (old != m_systemByType.end()) {
        // A system of the same type is replaced, and erasing its entry destroys it.
        std::erase_if(m_systems, [&](auto& e) { return e.system.get() == old->second; });
    }
    m_systemByType[type] = raw;
    // upper_bound puts a newcomer behind those of equal order: with orders 0, 0, 5, a new 0 goes
    // to index 2. Equal systems thus run in the order they were added.
    auto at = std::upper_bound(m_systems.begin(), m_systems.end(), raw->order(),
                               [](int o, const SystemEntry& x) { return o < x.system->order(); });
    m_systems.insert(at, SystemEntry{std::move(s), m_systemSerial++, 0});
    // Tells a forEachSystem() that is under way that entries have shifted.
    ++m_systemsVersion;
}

// A hook may create a system (the list then shifts): each system present when
// the phase began runs once; one created meanwhile joins from the next phase.
template <class F>
void World::forEachSystem(F&& fn) {
    const uint64_t phase = ++m_systemPhase;
    // Serials are handed out in rising order, so a system with this serial or a higher one arrived
    // after the phase began.
    const uint64_t arrivedBefore = m_systemSerial;
    for (size_t i = 0; i < m_systems.size(); ++i) {
        SystemEntry& e = m_systems[i];
        if (e.phase == phase || e.serial >= arrivedBefore) continue;
        e.phase = phase;
        // Read before the call and compared after it, because the call may move the entries and
        // leave `e` dangling.
        const uint64_t version = m_systemsVersion;
        fn(*e.system);
        // The largest size_t wraps to 0 on the loop's ++i, so the scan restarts at the first
        // entry.
        if (version != m_systemsVersion) i = static_cast<size_t>(-1); // rescan; those done are marked
    }
}

// ---- objects -------------------------------------------------------------

GameObject* World::createObject(std::string name, Transform* parent) {
    // An object without a parent hangs under the hidden scene root, so each object made here has
    // an owner that holds it.
    Transform* holder = parent ? parent : &m_sceneRoot->transform();
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    raw->m_transform.m_parent = holder;
    // componentAttached() reads this flag to decide whether a component added next wakes at once.
    raw->m_activeInHierarchy = holder->m_owner->m_activeInHierarchy;
    holder->m_children.push_back(std::move(obj));
    Transform::structureChanged();
    return raw;
}

void World::registerComponent(Component* c) {
    // The index doubles as the creation order and as the component's entry in the phase and start
    // lists. It changes when processDestroyQueue() compacts the array.
    c->m_worldIndex = m_components.size();
    m_components.push_back(c);
}

void World::componentAttached(Component* c) {
    registerComponent(c);
    // During a batch, or under an inactive object, waking is put off; activateTree() or
    // setActiveInHierarchy() does it later.
    if (m_batchDepth > 0 || !c->m_gameObject->m_activeInHierarchy) return;
    // Set before the call, so an activation triggered from inside awake() does not wake the
    // component a second time.
    c->m_awoken = true;
    guard(c, "awake", [c] { c->awake(); });
    // awake() may have disabled or destroyed the component, hidden its object, or already led to
    // its onEnable(), so each condition is read again.
    if (c->m_enabled && !c->m_destroyed && c->m_gameObject->m_activeInHierarchy && !c->m_enableCalled) runEnable(c);
}

namespace {
// Indexed by phase number: 0 fixedUpdate, 1 update, 2 lateUpdate, the same numbers step() passes
// to runPhase().
constexpr uint8_t kPhaseHook[] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};
// Bits 0 to 2 of m_listed mark membership in the three phase lists; bit 3 marks a place in
// m_pendingStart.
constexpr uint8_t kListedPending = 1 << 3;

// Merges sorted [first, last) into the sorted list, from the back (no scratch memory).
void mergeInto(std::vector<uint32_t>& list, const uint32_t* first, const uint32_t* last) {
    // Both ranges must be sorted, and the added one must not lie inside `list`, which the resize
    // may move. Merging 5 into {2, 7}: 7 moves to slot 2, 5 lands in slot 1, and the loop ends
    // with 2 already in place.
    size_t i = list.size(), j = static_cast<size_t>(last - first), k = i + j;
    list.resize(k);
    while (j > 0) list[--k] = i > 0 && list[i - 1] > first[j - 1] ? list[--i] : first[--j];
}
} // namespace

void World::runEnable(Component* c) {
    // Set first, so a nested activation does not enable twice and a throwing onEnable() is still
    // paired with an onDisable().
    c->m_enableCalled = true;
    // A component that has started goes straight back to its phases; one that has not waits for
    // runStartPhase(), which lists it then. The pending bit keeps it from being queued twice.
    if (c->m_started) listForPhases(c);
    else if (!(c->m_listed & kListedPending)) {
        c->m_listed |= kListedPending;
        m_pendingStart.push_back(static_cast<uint32_t>(c->m_worldIndex));
    }
    guard(c, "onEnable", [c] { c->onEnable(); });
}

void World::listForPhases(Component* c) {
    for (int p = 0; p < kPhaseCount; ++p) {
        const uint8_t bit = static_cast<uint8_t>(1u << p);
        // Skips phases the component has no hook for, and those where it is listed already; a
        // second entry would call it twice per pass.
        if (!(c->m_hooks & kPhaseHook[p]) || (c->m_listed & bit)) continue;
        c->m_listed |= bit;
        // Collected aside, since m_phaseList[p] may be being walked at this moment; runPhase()
        // merges it in.
        m_phaseAdded[p].push_back(static_cast<uint32_t>(c->m_worldIndex));
    }
}

void World::mergeAdded(int p) {
    auto& added = m_phaseAdded[p];
    if (added.empty()) return;
    // Entries arrive in the order of enabling, while mergeInto() needs them in index order.
    std::sort(added.begin(), added.end());
    mergeInto(m_phaseList[p], added.data(), added.data() + added.size());
    added.clear();
}

void World::runDisable(Component* c) {
    // Cleared before the call, so hiding the object again from inside onDisable() sends no second
    // one. The phase entries stay, and runPhase() drops them when it next meets them.
    c->m_enableCalled = false;
    guard(c, "onDisable", [c] { c->onDisable(); });
}

void World::objectAttached(GameObject* o) {
    const Transform* p = o->m_transform.m_parent;
    // Works out the active state afresh from the parent the object hangs under now; without a
    // parent it counts as active.
    setActiveInHierarchy(o, !p || p->m_owner->m_activeInHierarchy);
}

void World::setActiveInHierarchy(GameObject* root, bool parentActive) {
    // Collect what changes first, then call out, so a callback that changes
    // the tree again sees consistent flags. The lists are kept per nesting
    // depth, so showing and hiding pooled objects allocates nothing.
    if (m_activationDepth == m_activationScratch.size()) m_activationScratch.push_back(std::make_unique<ActivationScratch>());
    // Each scratch sits behind its own pointer, so the reference stays valid when a nested call
    // adds a deeper level to the vector.
    ActivationScratch& scratch = *m_activationScratch[m_activationDepth];
    // Restores the depth on every way out of the function.
    struct Depth {
        size_t& d;
        explicit Depth(size_t& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } depth(m_activationDepth);
    std::vector<GameObject*>& changed = scratch.changed;
    std::vector<std::pair<GameObject*, bool>>& stack = scratch.stack;
    changed.clear();
    stack.clear();
    stack.emplace_back(root, parentActive);
    while (!stack.empty()) {
        auto [o, pa] = stack.back();
        stack.pop_back();
        const bool now = pa && o->m_activeSelf;
        // An unchanged object ends the descent, as the state of its children depends on its own.
        // Showing a parent thus skips the whole subtree of a child that is switched off itself.
        if (now == o->m_activeInHierarchy) continue;
        o->m_activeInHierarchy = now;
        changed.push_back(o);
        auto& kids = o->m_transform.m_children;
        // Pushed last to first, so the first child is popped first and `changed` lists parents
        // before their children, in sibling order.
        for (size_t i = kids.size(); i-- > 0;) stack.emplace_back(kids[i].get(), now);
    }
    for (auto* o : changed) {
        Ref<GameObject> alive(o);
        if (!alive) continue;
        // The flag is read again instead of remembered: an earlier callback may have hidden an
        // object that was collected as shown, and it then takes the other branch.
        if (o->m_activeInHierarchy) {
            // Size and state are tested on each turn, because awake() and onEnable() may add
            // components or hide the object.
            for (size_t i = 0; i < o->m_components.size() && o->m_activeInHierarchy; ++i) {
                Component* c = o->m_components[i].get();
                if (c->m_destroyed) continue;
                // A batch holds back only what it is building: components that
                // have not woken wait for activateTree.
                if (m_batchDepth > 0 && !c->m_awoken) continue;
                if (!c->m_awoken) {
                    c->m_awoken = true;
                    guard(c, "awake", [c] { c->awake(); });
                }
                if (c->m_enabled && !c->m_enableCalled && o->m_activeInHierarchy) runEnable(c);
            }
        } else {
            for (size_t i = 0; i < o->m_components.size(); ++i) {
                Component* c = o->m_components[i].get();
                // Coroutines end when their object becomes inactive, and showing it again does not
                // resume them.
                if (c->m_routineCount > 0) stopCoroutines(*c);
                if (c->m_enableCalled) runDisable(c); // owed, batch or not
            }
        }
    }
}

void World::activateTree(GameObject* root) {
    // An inactive object has no active descendants, so there is nothing to wake below it.
    if (!root || !root->m_activeInHierarchy) return;
    Ref<GameObject> alive(root);
    for (size_t i = 0; i < root->m_components.size() && root->m_activeInHierarchy; ++i) {
        Component* c = root->m_components[i].get();
        if (c->m_destroyed) continue;
        // Components that woke earlier are passed over, so the call may cover a tree that is
        // partly awake. An object's components come before those of its children.
        if (!c->m_awoken) {
            c->m_awoken = true;
            guard(c, "awake", [c] { c->awake(); });
        }
        if (c->m_enabled && !c->m_enableCalled && root->m_activeInHierarchy) runEnable(c);
    }
    if (!alive) return;
    for (size_t i = 0; i < root->m_transform.m_children.size(); ++i) activateTree(root->m_transform.m_children[i].get());
}

void World::dontDestroyOnLoad(GameObject* o) {
    if (!o) return;
    while (o->parentObject()) o = o->parentObject();
    // Already kept: moving it again would only change its place among its siblings.
    if (o->m_transform.m_parent == &m_keptRoot->transform()) return;
    auto& sibs = o->m_transform.m_parent->m_children;
    auto it = std::find_if(sibs.begin(), sibs.end(), [&](auto& p) { return p.get() == o; });
    // Ownership is taken out before the erase; erasing the filled entry would destroy the object.
    auto self = std::move(*it);
    sibs.erase(it);
    o->m_transform.m_parent = &m_keptRoot->transform();
    o->m_transform.reparented();
    m_keptRoot->transform().m_children.push_back(std::move(self));
}

std::vector<GameObject*> World::sceneRoots() const {
    std::vector<GameObject*> out;
    for (auto& c : m_sceneRoot->transform().children()) out.push_back(c.get());
    return out;
}

std::vector<GameObject*> World::roots() const {
    // Scene objects come before kept ones, so a search by name prefers the scene when both hold a
    // match.
    auto out = sceneRoots();
    for (auto& c : m_keptRoot->transform().children()) out.push_back(c.get());
    return out;
}

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
    std::vector<GameObject*> stack;
    auto all = roots();
    for (size_t i = all.size(); i-- > 0;) stack.push_back(all[i]);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The children are read after the call, so those `fn` adds to this object are visited too.
        // `fn` must not free this object or one still waiting on the stack.
        fn(*o);
        auto& kids = o->transform().children();
        for (size_t i = kids.size(); i-- > 0;) stack.push_back(kids[i].get());
    }
}

static GameObject* findIn(const std::vector<GameObject*>& roots, std::string_view path, bool includeInactive) {
    // With a slash, the first part must name a root and the rest is looked up below it: "A/B"
    // needs a root A. A plain "B" is found at any depth.
    const size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view first = path.substr(0, slash);
        for (auto* r : roots) {
            if (r->name() != first) continue;
            // A miss or an inactive match under one root lets the search go on to the next root of
            // the same name.
            if (Transform* t = r->transform().find(path.substr(slash + 1)))
                if (includeInactive || t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
        return nullptr;
    }
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping an inactive object skips its whole subtree, which is inactive as well.
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (o->name() == path) return o;
        auto& kids = o->transform().children();
        for (size_t i = kids.size(); i-- > 0;) stack.push_back(kids[i].get());
    }
    return nullptr;
}

GameObject* World::find(std::string_view p) const { return findIn(roots(), p, false); }
GameObject* World::findIncludingInactive(std::string_view p) const { return findIn(roots(), p, true); }

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        // The walk cannot stop early, so `found` keeps the first match and later objects are
        // passed over.
        if (!found && o.activeInHierarchy() && o.compareTag(tag)) found = &o;
    });
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.compareTag(tag)) out.push_back(&o);
    });
    return out;
}

// ---- destruction ---------------------------------------------------------

void World::destroy(GameObject* o, double delay) {
    if (!o || o->m_isSceneRoot) return;
    if (delay <= 0) {
        // An immediate destroy is queued once however often it is asked for. A delayed one leaves
        // the flag unset, so an immediate destroy can still overtake it.
        if (o->m_pendingDestroy) return;
        o->m_pendingDestroy = true;
        // Minus infinity makes the entry due at any world time.
        m_destroyQueue.push_back({Ref<Object>(o), -std::numeric_limits<double>::infinity()});
    } else {
        // Counted in scaled time, so the delay stands still while the time scale is 0.
        m_destroyQueue.push_back({Ref<Object>(o), m_time + delay});
    }
}

void World::destroy(Component* c) {
    if (!c || c->m_pendingDestroy) return;
    c->m_pendingDestroy = true;
    m_destroyQueue.push_back({Ref<Object>(c), -std::numeric_limits<double>::infinity()});
}

void World::teardownComponent(Component* c) {
    if (c->m_destroyed) return;
    // Marked before the handlers run: a nested teardown returns at once, and invoke() and
    // startCoroutine() refuse new work for this component.
    c->m_destroyed = true;
    if (c->m_enableCalled) runDisable(c);
    // onDestroy() answers awake(), so a component that never woke gets neither.
    if (c->m_awoken) guard(c, "onDestroy", [c] { c->onDestroy(); });
    cancelAllInvokes(*c);
    if (c->m_routineCount > 0) stopCoroutines(*c);
}

// Runs the handlers for an object and its subtree, components before children, but frees nothing;
// the caller releases the memory afterwards.
void World::teardown(GameObject* o) {
    Ref<GameObject> alive(o);
    o->m_pendingDestroy = true;
    for (size_t i = 0; i < o->m_components.size(); ++i) teardownComponent(o->m_components[i].get());
    if (!alive) return;
    // A handler may move children away; walk a snapshot of who is there now.
    std::vector<Ref<GameObject>> kids;
    for (auto& k : o->m_transform.m_children) kids.emplace_back(k.get());
    // A child that a handler moved elsewhere has another parent by now and is spared.
    for (auto& k : kids)
        if (GameObject* g = k.get(); g && g->m_transform.m_parent == &o->m_transform) teardown(g);
}

// The parent's list owns the object, so erasing the entry destroys it together with its subtree.
void World::freeObject(GameObject* o) {
    Transform* p = o->m_transform.m_parent;
    if (!p) return;
    auto& sibs = p->m_children;
    auto it = std::find_if(sibs.begin(), sibs.end(), [&](auto& q) { return q.get() == o; });
    if (it != sibs.end()) sibs.erase(it);
}

// At most 64 rounds run per call; what handlers have queued beyond that waits for the next call,
// so objects that keep destroying others cannot hang a frame.
void World::processDestroyQueue() {
    // onDestroy handlers may destroy more: take those this frame too.
    for (int round = 0; round < 64 && !m_destroyQueue.empty(); ++round) {
        // Split in place into kept scratch space: a queue holding only later
        // destroys costs no allocation per frame.
        auto& due = m_destroyDue;
        due.clear();
        // Entries not yet due slide to the front. At time 5, a queue due at {now, 9, 5} hands over
        // the first and third, and 9 moves to slot 0.
        size_t kept = 0;
        for (size_t i = 0; i < m_destroyQueue.size(); ++i) {
            if (m_destroyQueue[i].at <= m_time + kTimeEpsilon) due.push_back(m_destroyQueue[i]);
            else m_destroyQueue[kept++] = m_destroyQueue[i];
        }
        m_destroyQueue.resize(kept);
        // Without this, a queue of later destroys alone would be scanned 64 times a frame.
        if (due.empty()) break;
        for (auto& d : due) {
            Object* target = d.target.get();
            // The target may be gone already, for instance a child freed along with its parent.
            if (!target) continue;
            if (auto* o = dynamic_cast<GameObject*>(target)) {
                teardown(o);
                if (Ref<GameObject>(o)) freeObject(o);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                teardownComponent(c);
                if (Ref<Component>(c)) {
                    auto& list = c->m_gameObject->m_components;
                    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
                    if (it != list.end()) list.erase(it);
                }
            }
        }
    }
    m_destroyDue.clear();
    // Freed components leave null slots, which are closed up once they exceed both 64 and a
    // quarter of the array: of 1000 slots, 250 freed are too few and 251 enough.
    if (m_freedComponents > 64 && m_freedComponents * 4 > m_components.size()) {
        // The lists hold indices: carry them over to the new ones (a freed
        // component's entry goes).
        std::vector<uint32_t> moved(m_components.size(), UINT32_MAX);
        // Maps old index to new: {A, null, C} gives 0, none, 1. The order is kept, so the carried
        // lists stay sorted.
        for (uint32_t i = 0, n = 0; i < m_components.size(); ++i)
            if (m_components[i]) moved[i] = n++;
        auto carry = [&](std::vector<uint32_t>& list) {
            size_t kept = 0;
            for (uint32_t at : list)
                if (moved[at] != UINT32_MAX) list[kept++] = moved[at];
            list.resize(kept);
        };
        carry(m_pendingStart);
        for (int p = 0; p < kPhaseCount; ++p) carry(m_phaseList[p]), carry(m_phaseAdded[p]);
        std::erase(m_components, nullptr);
        for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_worldIndex = i;
        m_freedComponents = 0;
    }
}

void World::unloadScene() {
    auto& kids = m_sceneRoot->transform().m_children;
    // A snapshot, since handlers may add, move or remove roots during the teardown.
    std::vector<Ref<GameObject>> roots;
    for (auto& k : kids) roots.emplace_back(k.get());
    for (auto& r : roots)
        if (GameObject* g = r.get()) teardown(g);
    // Freed after all the handlers have run, so those of one root can still reach the objects of
    // another.
    kids.clear();
    m_sceneName.clear();
    forEachSystem([](Subsystem& s) { s.sceneUnloaded(); });
}

// ---- delayed calls ---------------------------------------------------------

void World::invoke(Component& owner, std::string name, double delay, double interval, std::function<void()> fn) {
    if (owner.m_destroyed) return;
    // A negative delay counts as zero. A negative `interval` means a single call; zero or more
    // repeats.
    m_invokes.push_back(Invocation{Ref<Component>(&owner), std::move(name), m_time + std::max(0.0, delay), interval,
                                   m_invokeSeq++, std::move(fn)});
}

void World::cancelInvoke(const Component& owner, std::string_view name) {
    // Entries are only marked, because the cancelling call may come from inside runInvokes(),
    // which sweeps the list at its end.
    for (auto& i : m_invokes)
        if (!i.cancelled && i.owner.get() == &owner && i.name == name) i.cancelled = true;
}

void World::cancelAllInvokes(const Component& owner) {
    for (auto& i : m_invokes)
        if (i.owner.get() == &owner) i.cancelled = true;
}

bool World::isInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(),
                       [&](const Invocation& i) { return !i.cancelled && i.owner.get() == &owner && i.name == name; });
}

size_t World::pendingInvokeCount() const {
    size_t n = 0;
    for (auto& i : m_invokes) n += !i.cancelled && i.owner.alive();
    return n;
}

void World::runInvokes() {
    const uint64_t seqLimit = m_invokeSeq; // calls added now wait for the next frame
    for (size_t i = 0; i < m_invokes.size(); ++i) {
        if (m_invokes[i].cancelled || m_invokes[i].seq >= seqLimit) continue;
        Component* owner = m_invokes[i].owner.get();
        if (!owner || owner->m_destroyed) {
            m_invokes[i].cancelled = true;
            continue;
        }
        // Repeating calls catch up when a frame was long, so a 0.1 s tick
        // happens ten times a second at any frame rate.
        for (int n = 0; n < 1000; ++n) {
            // Looked up anew on each turn, as the previous call may have grown the vector and
            // moved its entries. The cap of 1000 turns leaves any further backlog to the next
            // frame.
            Invocation& inv = m_invokes[i];
            if (inv.cancelled || inv.due > m_time + kTimeEpsilon) break;
            // Moved out, not copied (a copy may allocate): the call may add
            // calls and move the list. A repeating one goes back afterwards.
            std::function<void()> fn = std::move(inv.fn);
            const bool repeating = inv.interval >= 0;
            // Advances from the due time, not from now, so repeats do not drift: due at 0.1 with
            // interval 0.1, a frame reaching 0.35 makes three calls and leaves 0.4. Interval 0
            // steps by the frame time; the floor of 1e-6 exceeds kTimeEpsilon, so the loop ends
            // even when time stands still.
            if (repeating) inv.due += inv.interval > 0 ? inv.interval : std::max(m_dt, 1e-6);
            else inv.cancelled = true;
            guard(owner, "delayed call", fn);
            // Put back unless the call cancelled itself.
            if (repeating && !m_invokes[i].cancelled) m_invokes[i].fn = std::move(fn);
            if (!Ref<Component>(owner) || owner->m_destroyed) break;
        }
    }
    std::erase_if(m_invokes, [](const Invocation& i) { return i.cancelled; });
}

// ---- coroutines ------------------------------------------------------------

static Routine::Handle innermost(Routine::Handle h) {
    // The outer routines merely wait for a child, so the wait that sets the resume time is the
    // innermost one.
    while (h.promise().wait == Routine::Wait::Child && h.promise().child && !h.promise().child.done())
        h = h.promise().child;
    return h;
}

// Resumes the innermost routine that is waiting; when an awaited routine
// ends, its parent goes on in the same frame. False once the outer one ended.
static bool advance(Routine::Handle h) {
    auto& p = h.promise();
    if (p.wait == Routine::Wait::Child && p.child) {
        // The child is still waiting, so this routine stays suspended too.
        if (!p.child.done() && advance(p.child)) return true;
        // Copied out first: the error lives in the child's frame, which the next line destroys.
        std::exception_ptr childError = p.child.promise().error;
        p.child.destroy();
        p.child = {};
        p.wait = Routine::Wait::None;
        if (childError) std::rethrow_exception(childError);
    }
    for (;;) {
        p.wait = Routine::Wait::None;
        h.resume();
        if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
        if (h.done()) return false;
        // Any wait other than for a child suspends the routine until a later frame; a child that
        // finishes at once lets the loop resume the parent straight away.
        if (p.wait != Routine::Wait::Child) return true;
        // A routine awaited just now starts at once.
        if (!p.child.done() && advance(p.child)) return true;
        std::exception_ptr childError = p.child.promise().error;
        p.child.destroy();
        p.child = {};
        if (childError) std::rethrow_exception(childError);
    }
}

bool World::resume(RoutineEntry& e) {
    // Stays false when advance() throws, so a routine that fails is treated as ended.
    bool running = false;
    Component* owner = e.owner.get();
    guard(owner, "coroutine", [&] { running = advance(e.handle); }, this);
    if (running) {
        auto& p = innermost(e.handle).promise();
        e.resumeAt = p.wait == Routine::Wait::Seconds ? m_time + p.seconds : m_time;
        // Keeps the routine from going on twice in one frame: started in update() of frame 7, it
        // is passed over by runCoroutines() in frame 7 and resumed in frame 8 at the earliest.
        e.suspendedFrame = m_frame;
    }
    return running;
}

// The entry itself remains, marked finished, until runCoroutines() sweeps it and lowers the
// owner's count.
void World::killRoutine(RoutineEntry& r) {
    if (r.finished) return;
    r.finished = true;
    // A routine that is running right now is freed once it returns.
    if (!r.running && r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
}

void World::runRoutine(RoutineEntry& e) {
    e.running = true;
    const bool running = resume(e);
    e.running = false;
    // `finished` may have been set during the run, when the routine stopped itself or hid its
    // owner; its frame is freed here, now that it has returned.
    if (!running || e.finished) {
        e.finished = true;
        if (e.handle) e.handle.destroy();
        e.handle = {};
    }
}

uint64_t World::startCoroutine(Component& owner, Routine routine) {
    // An id of 0 means nothing is left running: an empty or ended routine, an inactive owner, or
    // one that finished before its first wait.
    if (!routine.valid() || routine.done()) return 0;
    if (owner.m_destroyed || !owner.m_gameObject->m_activeInHierarchy) {
        Log::warning("coroutine not started: " + owner.gameObject().path() + " is inactive");
        return 0;
    }
    const uint64_t id = ++m_routineSeq;
    m_routines.push_back(RoutineEntry{Ref<Component>(&owner), id, routine.release()});
    // Lowered when the entry is swept, not when the routine ends, so it may briefly count finished
    // ones.
    ++owner.m_routineCount;
    // Runs at once up to its first wait (deque: the entry stays put if it
    // starts more routines meanwhile).
    RoutineEntry& e = m_routines.back();
    runRoutine(e);
    return e.finished ? 0 : id;
}

size_t World::runningCoroutineCount() const {
    size_t n = 0;
    for (auto& r : m_routines) n += !r.finished;
    return n;
}

void World::stopCoroutine(const Component& owner, uint64_t id) {
    for (auto& r : m_routines)
        if (r.id == id && r.owner.get() == &owner) killRoutine(r);
}

void World::stopCoroutines(const Component& owner) {
    for (auto& r : m_routines)
        if (r.owner.get() == &owner) killRoutine(r);
}

void World::runCoroutines() {
    const size_t n = m_routines.size(); // routines started now wait for their own first wait
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = m_routines[i];
        if (e.finished) continue;
        Component* owner = e.owner.get();
        if (!owner || owner->m_destroyed || !owner->m_gameObject->m_activeInHierarchy) {
            killRoutine(e);
            continue;
        }
        if (e.suspendedFrame >= m_frame || e.resumeAt > m_time + kTimeEpsilon) continue;
        runRoutine(e);
    }
    std::erase_if(m_routines, [](RoutineEntry& r) {
        if (!r.finished) return false;
        if (r.handle) r.handle.destroy();
        if (Component* c = r.owner.get()) --c->m_routineCount;
        return true;
    });
}

// ---- frames ------------------------------------------------------------------

template <class F>
void World::forEachComponent(F&& fn) {
    for (size_t i = 0; i < m_components.size(); ++i) {
        // Slots of freed components are null until the array is compacted.
        Component* c = m_components[i];
        if (!c || c->m_destroyed || !c->m_enabled || !c->m_gameObject->m_activeInHierarchy) continue;
        fn(c);
    }
}

// Calls in creation order, as a walk of every component would: one listed
// during the phase is called in it when it comes after the one being called.
template <class F>
void World::runPhase(int p, F&& call) {
    mergeAdded(p);
    auto& list = m_phaseList[p];
    // Whether a listed component still takes the phase's call.
    const auto runsInPhase = [](const Component* c) {
        return c && !c->m_destroyed && c->m_enabled && c->m_gameObject->m_activeInHierarchy && c->m_started;
    };
    bool stale = false;
    for (size_t i = 0; i < list.size(); ++i) {
        // Kept by value, as a merge below shifts the list.
        const uint32_t at = list[i];
        Component* c = componentAt(at);
        if (!runsInPhase(c)) {
            stale = true;
            continue;
        }
        call(c);
        if (!m_phaseAdded[p].empty()) {
            mergeAdded(p);
            // Finds the current entry again after the merge. With {3, 8} and 8 just called, adding
            // 5 gives {3, 5, 8} and i becomes 2, so 5 waits for the next pass, while an added 9 is
            // still called in this one.
            i = static_cast<size_t>(std::lower_bound(list.begin(), list.end(), at) - list.begin());
        }
    }
    if (!stale) return;
    const uint8_t bit = static_cast<uint8_t>(1u << p);
    // Tested again, since a component passed over earlier may have been enabled since. Clearing
    // the bit lets listForPhases() list a dropped one again.
    std::erase_if(list, [&](uint32_t at) {
        Component* c = componentAt(at);
        if (runsInPhase(c)) return false;
        if (c) c->m_listed &= static_cast<uint8_t>(~bit);
        return true;
    });
}

// Only components that were enabled while not started are looked at; one
// enabled by a start call is started in the same pass when it comes later
// in creation order, else next frame.
void World::runStartPhase() {
    if (m_pendingStart.empty()) return;
    auto& work = m_startWork;
    work.clear();
    // Swapping leaves m_pendingStart empty to collect what start() enables, and both buffers keep
    // their memory.
    work.swap(m_pendingStart);
    std::sort(work.begin(), work.end());
    for (size_t i = 0; i < work.size(); ++i) {
        const uint32_t at = work[i];
        Component* c = componentAt(at);
        if (!c) continue;
        c->m_listed &= static_cast<uint8_t>(~kListedPending);
        if (c->m_started || !c->m_awoken || c->m_destroyed || !c->m_enabled || !c->m_gameObject->m_activeInHierarchy)
            continue; // enabling it again lists it again
        // Set before the call, so enabling the component again from inside start() lists it for
        // its phases, not for another start.
        c->m_started = true;
        listForPhases(c);
        if (c->m_hooks & kHookStart) guard(c, "start", [c] { c->start(); });
        if (!m_pendingStart.empty()) {
            // At index 5 with {2, 9} pending, 9 joins this pass and 2 stays for the next frame.
            // What joins lands behind position i, so the walk needs no adjusting.
            auto later = std::partition(m_pendingStart.begin(), m_pendingStart.end(), [at](uint32_t x) { return x < at; });
            if (later != m_pendingStart.end()) {
                std::sort(later, m_pendingStart.end());
                mergeInto(work, &*later, m_pendingStart.data() + m_pendingStart.size());
                m_pendingStart.erase(later, m_pendingStart.end());
            }
        }
    }
    work.clear();
}

void World::step(double dt) {
    if (dt < 0) dt = 0;
    ++m_frame;
    m_unscaledDt = dt;
    m_unscaledTime += dt;
    m_dt = dt * m_timeScale;
    m_time += m_dt;

    forEachSystem([this](Subsystem& s) { s.beginFrame(m_dt); });
    runStartPhase();

    m_fixedAccumulator += m_dt;
    // The remainder carries over: with a fixed step of 0.02, a frame of 0.05 runs two steps and
    // leaves 0.01.
    while (m_fixedAccumulator + kTimeEpsilon >= kFixedDeltaTime) {
        m_fixedAccumulator -= kFixedDeltaTime;
        runPhase(0, [](Component* c) { guard(c, "fixedUpdate", [c] { c->fixedUpdate(); }); });
        forEachSystem([](Subsystem& s) { s.afterFixedStep(kFixedDeltaTime); });
    }
    // The tolerance above can let a step run a hair early and leave the sum just below zero.
    if (m_fixedAccumulator < 0) m_fixedAccumulator = 0;

    runPhase(1, [](Component* c) { guard(c, "update", [c] { c->update(); }); });
    runInvokes();
    runCoroutines();
    forEachSystem([this](Subsystem& s) { s.animate(m_dt); });
    runPhase(2, [](Component* c) { guard(c, "lateUpdate", [c] { c->lateUpdate(); }); });
    forEachSystem([](Subsystem& s) { s.endFrame(); });
    // Comes after the late updates and endFrame(), so objects destroyed during the frame stay
    // reachable until here.
    processDestroyQueue();

    // Taken out first, so a function that adds another one leaves it for the next frame's end.
    auto boundary = std::move(m_frameBoundary);
    m_frameBoundary.clear();
    for (auto& fn : boundary) guard(nullptr, "frame boundary", fn, this);
}

void World::sendApplicationFocus(bool focused) {
    if (m_applicationObserver) m_applicationObserver(ApplicationEvent::Focus, focused);
    forEachComponent([&](Component* c) {
        // An active component built in an unfinished batch has not woken yet and gets no message.
        if (c->m_awoken) guard(c, "onApplicationFocus", [&] { c->onApplicationFocus(focused); });
    });
}

void World::sendApplicationPause(bool paused) {
    if (m_applicationObserver) m_applicationObserver(ApplicationEvent::Pause, paused);
    forEachComponent([&](Component* c) {
        if (c->m_awoken) guard(c, "onApplicationPause", [&] { c->onApplicationPause(paused); });
    });
}

void World::sendApplicationQuit() {
    if (m_applicationObserver) m_applicationObserver(ApplicationEvent::Quit, true);
    forEachComponent([](Component* c) {
        if (c->m_awoken) guard(c, "onApplicationQuit", [c] { c->onApplicationQuit(); });
    });
    // Set after the messages, so the handlers run before the world counts as quit.
    m_quit = true;
}

} // namespace engine
