#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/PoseLibrary.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// A parameter named once in code and set by number from then on: the same
// for every controller (AnimatorController::parameterKey), so crowds of
// animators set per frame compare no names. Made once where it is used
// (a function's static), since making one takes a lock.
struct AnimParam {
    explicit AnimParam(std::string_view name) : key(AnimatorController::parameterKey(name)) {}
    int key;
};

// Plays an animator controller on its object: keeps the parameters, takes
// transitions, fires state events (a named operation on a component of this
// object, or of its children when none here has it) and poses the named
// child parts ("Body", "ArmL", "Part", ...) procedurally. Parts are looked up
// once, the first time the animator runs; missing parts are skipped. The
// animator never moves its own object, so tweens and movers may.
//
// Like the usual engines, deactivating the object resets the animator: when
// it is shown again it starts over in the default state with default
// parameters (unless keepStateOnDisable). Content turns a whole animator
// off with the "enabled" flag every component has.
class Animator : public Component {
public:
    ControllerName controller;
    float speed = 1.0f;
    bool unscaledTime = false;        // run on real time (menus while the game is paused)
    bool keepStateOnDisable = false;
    Vec3 oneShotRotate{0.0f};         // full swing of a one-shot state without its own
    Vec3 oneShotMove{0.0f};

    Animator() = default;
    ~Animator() override;

    static void describe(TypeBuilder<Animator>& t);

    void onEnable() override;
    void onDisable() override;

    // A controller built in code (tests, tools); replaces the named one.
    void setController(std::shared_ptr<const AnimatorController> c);
    // The controller in use, loading the named one on first use; null when
    // there is none or it failed to load (the failure was logged).
    const AnimatorController* controllerData();

    // Parameters. Names that the controller lacks are ignored (with one
    // warning per name). Ids skip the name lookup on hot paths.
    int parameterId(std::string_view name);
    void setFloat(std::string_view name, float value);
    void setBool(std::string_view name, bool value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name);
    bool getBool(std::string_view name);
    bool getTrigger(std::string_view name);
    void setFloat(int id, float value);
    void setBool(int id, bool value);
    void setTrigger(int id);
    void setFloat(AnimParam p, float value) { setFloat(idOf(p), value); }
    void setBool(AnimParam p, bool value) { setFloat(idOf(p), value ? 1.0f : 0.0f); }
    void setTrigger(AnimParam p) { setFloat(idOf(p), 1.0f); }

    // The state playing now and its normalised time (1 = one cycle; loops
    // keep counting: 2.5 is half way through the third).
    const std::string& currentStateName();
    bool isInState(std::string_view name);
    float normalizedTime() const { return static_cast<float>(m_time); }
    bool isBlending() const { return m_blending; }
    // Jumps to a state at once, without blending.
    void play(std::string_view stateName, float normalizedTime = 0.0f);

    // Looks the parts up again (after the model's children changed).
    void rebindParts();
    bool hasPart(PartSlot slot) const { return !m_parts[static_cast<size_t>(slot)].object.isNull(); }

    // One step of the state machine and the pose; the AnimatorSystem calls it.
    void step(float dt);

private:
    friend class AnimatorSystem;
    struct Part {
        Ref<GameObject> object;
        Vec3 restPosition{0.0f};
        Quat restRotation{1, 0, 0, 0};
        // The last rotation written, for the Euler offset it came from: most
        // parts hold one angle for many frames.
        Vec3 posedFrom{0.0f};
        Quat posed{1, 0, 0, 0};     // restRotation * the offset, as handed to the transform
        Quat posedStored{1, 0, 0, 0}; // what the transform made of it
        bool hasPosed = false;
    };

    bool ready();
    int idOf(AnimParam p);
    void resetToDefaults();
    void enterState(int state);
    bool tryTransitions();
    bool passes(const AnimTransition& t) const;
    void fireEvents(double from, double to);
    void fire(const AnimEvent& e);
    void applyPose(float dt);
    void restoreRest();
    void bindParts();
    void warnMissing(std::string_view name);
    void warnEvent(const AnimEvent& e, const std::string& problem);
    void playOp(std::string name) { play(name); }
    void setTriggerOp(std::string name) { setTrigger(std::string_view(name)); }
    void resetTriggerOp(std::string name) { resetTrigger(std::string_view(name)); }

    std::shared_ptr<const AnimatorController> m_controller;
    bool m_loadTried = false;
    std::vector<float> m_values; // per parameter: the float, or 0/1 for bools and triggers
    int m_state = 0;
    double m_time = 0;
    uint64_t m_entered = 0; // counts state entries, so events notice a change of state
    bool m_valuesChanged = true; // a parameter or the state changed since transitions were last tried
    bool m_timedWayOut = false;  // a transition out of this state waits for an exit time

    std::array<Part, kPartSlotCount> m_parts;
    bool m_partsBound = false;
    uint32_t m_boundMask = 0;      // parts found
    uint32_t m_meshesOnlyMask = 0; // parts with nothing but meshes below
    PoseOffsets m_current{};
    PoseOffsets m_applied{};
    PoseOffsets m_from{};
    uint32_t m_appliedMask = 0;
    uint32_t m_fromMask = 0;
    bool m_blending = false;
    float m_blendTime = 0;
    float m_blendDuration = 0;

    bool m_needsReset = false;
    bool m_undrawn = false; // set by the system before each step: no one draws
    int m_systemIndex = -1;
    std::vector<std::string> m_warned;
    std::vector<const void*> m_warnedEvents;
};

} // namespace engine
