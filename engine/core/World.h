#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subsystem.h"

namespace engine {

// Owns the active scene, the objects kept across scene changes and every
// subsystem, and runs frames. One step, in order: input, start, fixed steps
// (fixedUpdate, then contacts), update, delayed calls, coroutines, tweens and
// animation, lateUpdate, end-of-frame destruction, then a pending scene swap.
class World {
public:
    static constexpr double kFixedDeltaTime = 0.02;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The most recently created world still alive (the game has exactly one).
    static World* current();

    void step(double dt);

    // Time of the frame being run, in seconds of game time.
    double time() const { return m_time; }
    float deltaTime() const { return static_cast<float>(m_dt); }
    double deltaTimeExact() const { return m_dt; }
    double fixedDeltaTime() const { return kFixedDeltaTime; }
    // Real (unscaled) time, for things that run while the game is slowed.
    double unscaledTime() const { return m_unscaledTime; }
    float unscaledDeltaTime() const { return static_cast<float>(m_unscaledDt); }
    uint64_t frameCount() const { return m_frame; }
    double timeScale() const { return m_timeScale; }
    void setTimeScale(double s) { m_timeScale = s < 0 ? 0 : s; }

    Random& random() { return m_random; }
    Clock& clock() { return *m_clock; }
    void setClock(std::unique_ptr<Clock> clock) { m_clock = std::move(clock); }

    // Objects. A new object is a root of the active scene unless a parent is given.
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    void destroy(GameObject* object, double delay = 0.0);
    void destroy(Component* component);
    // Keeps a root object (and its subtree) alive across scene changes.
    void dontDestroyOnLoad(GameObject* object);

    // Roots of the active scene, then the kept roots.
    std::vector<GameObject*> roots() const;
    std::vector<GameObject*> sceneRoots() const;
    // First object active in the hierarchy with this name, or with this
    // slash-separated path from a root.
    GameObject* find(std::string_view nameOrPath) const;
    // The same, active or not.
    GameObject* findIncludingInactive(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto* r : roots())
            if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* r : roots()) {
            auto part = r->getComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    // Walks every live object, roots first, depth first.
    void forEachObject(const std::function<void(GameObject&)>& fn) const;

    // Construction of a whole tree without lifecycle calls (used to
    // instantiate templates); the calls run when the outermost batch ends
    // with activateTree on the new root.
    void beginBatch() { ++m_batchDepth; }
    void endBatch() { --m_batchDepth; }
    bool inBatch() const { return m_batchDepth > 0; }
    // Runs awake and onEnable, parents before children, for components of
    // this tree that are active in the hierarchy and have not had them.
    void activateTree(GameObject* root);

    // Scenes. The active scene's name; unloading destroys its objects at once
    // (not the kept ones).
    const std::string& sceneName() const { return m_sceneName; }
    void setSceneName(std::string name) { m_sceneName = std::move(name); }
    void unloadScene();
    // Runs `fn` at the end of the current frame (after destruction); used to swap scenes.
    void atFrameBoundary(std::function<void()> fn) { m_frameBoundary.push_back(std::move(fn)); }

    // Application events, sent to every active, enabled component.
    void sendApplicationFocus(bool focused);
    void sendApplicationPause(bool paused);
    void sendApplicationQuit();
    bool hasQuit() const { return m_quit; }
    // Told of each application event before the components are (a recorder).
    enum class ApplicationEvent { Focus, Pause, Quit };
    void setApplicationObserver(std::function<void(ApplicationEvent, bool)> observer) {
        m_applicationObserver = std::move(observer);
    }

    // Subsystems and services by type: created on first use when T can be
    // built from a World, or provided ready-made (an implementation of an
    // interface type I).
    template <class T>
    T& system() {
        if (auto* s = findSystem<T>()) return *s;
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        addSystem(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class I>
    I& provide(std::unique_ptr<I> impl) {
        I& ref = *impl;
        addSystem(std::type_index(typeid(I)), std::move(impl));
        return ref;
    }
    template <class T>
    T* findSystem() const {
        auto it = m_systemByType.find(std::type_index(typeid(T)));
        return it == m_systemByType.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Delayed calls and coroutines (components reach these through their own methods).
    void invoke(Component& owner, std::string name, double delay, double interval, std::function<void()> fn);
    void cancelInvoke(const Component& owner, std::string_view name);
    void cancelAllInvokes(const Component& owner);
    bool isInvoking(const Component& owner, std::string_view name) const;
    uint64_t startCoroutine(Component& owner, Routine routine);
    void stopCoroutine(const Component& owner, uint64_t id);
    void stopCoroutines(const Component& owner);

    // Runs a callback, turning an escaping exception into a log line naming
    // who failed, so one broken component cannot stop the game.
    void guarded(const Component* who, const char* what, const std::function<void()>& fn);
    // Exceptions the guard caught, and the first one's message. Tests and
    // headless reports fail on a count above zero unless they expect it.
    int failureCount() const { return m_failureCount; }
    const std::string& firstFailure() const { return m_firstFailure; }
    void noteFailure(std::string message);
    void clearFailures();

    // Calls not yet run or cancelled, and routines not yet ended or stopped.
    size_t pendingInvokeCount() const;
    size_t runningCoroutineCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct Invocation {
        Ref<Component> owner;
        std::string name;
        double due;
        double interval; // < 0: once
        uint64_t seq;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct RoutineEntry {
        Ref<Component> owner;
        uint64_t id;
        Routine::Handle handle; // outermost routine; owned here
        double resumeAt = 0;
        uint64_t suspendedFrame = 0;
        bool finished = false;
        bool running = false;
    };
    struct PendingDestroy {
        Ref<Object> target;
        double at;
    };

    void addSystem(std::type_index type, std::unique_ptr<Subsystem> s);
    void registerComponent(Component* c);
    void componentAttached(Component* c);
    void objectAttached(GameObject* o); // placed under a new parent: refresh activity
    void setActiveInHierarchy(GameObject* root, bool parentActive);
    struct ActivationScratch {
        std::vector<GameObject*> changed;
        std::vector<std::pair<GameObject*, bool>> stack;
    };
    std::vector<std::unique_ptr<ActivationScratch>> m_activationScratch;
    size_t m_activationDepth = 0;
    void runEnable(Component* c);
    void runDisable(Component* c);
    // Puts a started component on the lists of the phases its type has.
    void listForPhases(Component* c);
    void mergeAdded(int phase);
    Component* componentAt(uint32_t at) const { return at < m_components.size() ? m_components[at] : nullptr; }
    template <class F>
    void runPhase(int phase, F&& call);
    void runStartPhase();
    void runInvokes();
    void runCoroutines();
    // Advances one routine (and its awaited children); false once it has ended.
    bool resume(RoutineEntry& e);
    void runRoutine(RoutineEntry& e);
    void killRoutine(RoutineEntry& e);
    void processDestroyQueue();
    void teardown(GameObject* o);
    void teardownComponent(Component* c);
    void freeObject(GameObject* o);
    template <class F>
    void forEachComponent(F&& fn);
    template <class F>
    void forEachSystem(F&& fn);

    std::unique_ptr<GameObject> m_sceneRoot;
    std::unique_ptr<GameObject> m_keptRoot;
    std::string m_sceneName;
    std::vector<Component*> m_components; // every attached component, in creation order; null once freed
    size_t m_freedComponents = 0;
    // Per phase (fixedUpdate, update, lateUpdate): indices into m_components,
    // ascending, of started components whose type has the hook; an entry
    // that is no longer live, enabled and active is dropped after the phase.
    // Those listed since the phase last ran wait in m_phaseAdded.
    static constexpr int kPhaseCount = 3;
    std::vector<uint32_t> m_phaseList[kPhaseCount];
    std::vector<uint32_t> m_phaseAdded[kPhaseCount];
    // Enabled, active components not yet started (unsorted).
    std::vector<uint32_t> m_pendingStart;
    std::vector<uint32_t> m_startWork; // scratch of runStartPhase
    struct SystemEntry {
        std::unique_ptr<Subsystem> system;
        uint64_t serial = 0; // order of arrival
        uint64_t phase = 0;  // the last phase that ran it
    };
    std::vector<SystemEntry> m_systems;
    uint64_t m_systemSerial = 0, m_systemPhase = 0, m_systemsVersion = 0;
    std::unordered_map<std::type_index, Subsystem*> m_systemByType;
    std::vector<Invocation> m_invokes;
    std::deque<RoutineEntry> m_routines; // stable while routines start routines
    std::vector<PendingDestroy> m_destroyQueue;
    std::vector<PendingDestroy> m_destroyDue; // scratch of processDestroyQueue
    std::vector<std::function<void()>> m_frameBoundary;
    std::unique_ptr<Clock> m_clock;
    Random m_random;
    double m_time = 0, m_dt = 0, m_unscaledTime = 0, m_unscaledDt = 0, m_timeScale = 1.0;
    double m_fixedAccumulator = 0;
    uint64_t m_frame = 0;
    uint64_t m_invokeSeq = 0;
    uint64_t m_routineSeq = 0;
    int m_batchDepth = 0;
    bool m_quit = false;
    std::function<void(ApplicationEvent, bool)> m_applicationObserver;
    int m_failureCount = 0;
    std::string m_firstFailure;
    bool m_tearingDown = false;
};

} // namespace engine
