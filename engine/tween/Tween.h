#pragma once
#include "engine/core/EnumNames.h"
#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
class Sequence;
class Transform;
class TweenSystem;
class World;

enum class LoopType {
    Restart, // every loop plays from the start values again
    Yoyo,    // odd loops play backwards: 2 loops go out and back once
};

enum class RotateMode {
    Fast,          // the shortest way to the end rotation
    FastBeyond360, // through the full Euler angle, e.g. 0 -> -1080 turns three times
};
constexpr EnumName<LoopType> kLoopTypeNames[] = {{LoopType::Restart, "Restart"}, {LoopType::Yoyo, "Yoyo"}};
constexpr EnumName<RotateMode> kRotateModeNames[] = {{RotateMode::Fast, "Fast"}, {RotateMode::FastBeyond360, "FastBeyond360"}};

// Handle to a pooled tween of a TweenSystem. Copies name the same tween; a
// handle whose tween ended or was killed does nothing (isActive is false).
// Settings are read when the tween starts, so they may be chained right after
// creation:
//     Tween::localMove(t, target, 1.0f).setDelay(0.5f).setEase(Ease::OutBack).onComplete(next);
// End points are taken when the tween starts, after its delay. A tween whose
// object (or explicit target) is destroyed ends quietly, without callback.
// Tweens run on game time unless setUnscaled is set.
class Tween {
public:
    Tween() = default;

    // World position, local position, one world or local axis (0 = x, 1 = y, 2 = z).
    static Tween moveTo(Transform& t, const Vec3& to, float duration);
    static Tween localMove(Transform& t, const Vec3& to, float duration);
    static Tween moveX(Transform& t, float to, float duration) { return moveAxis(t, 0, to, duration); }
    static Tween moveY(Transform& t, float to, float duration) { return moveAxis(t, 1, to, duration); }
    static Tween moveZ(Transform& t, float to, float duration) { return moveAxis(t, 2, to, duration); }
    static Tween localMoveX(Transform& t, float to, float duration) { return localMoveAxis(t, 0, to, duration); }
    static Tween localMoveY(Transform& t, float to, float duration) { return localMoveAxis(t, 1, to, duration); }
    static Tween localMoveZ(Transform& t, float to, float duration) { return localMoveAxis(t, 2, to, duration); }
    static Tween moveAxis(Transform& t, int axis, float to, float duration);
    static Tween localMoveAxis(Transform& t, int axis, float to, float duration);
    // Local rotation to Euler angles in degrees.
    static Tween localRotate(Transform& t, const Vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween scaleTo(Transform& t, const Vec3& to, float duration);
    static Tween scaleTo(Transform& t, float uniform, float duration) { return scaleTo(t, Vec3(uniform), duration); }
    // World position along straight segments through `points`, from where the
    // object is when the tween starts, at constant speed. `resolution` is the
    // number of samples per segment of a curved path; straight segments need none.
    static Tween path(Transform& t, std::vector<Vec3> points, float duration, int resolution = 10);

    // Any float in `world`: read once at start through `getter`, written
    // every step through `setter`. Give it a target (setTarget) when the
    // setter touches an object, so the tween ends quietly with it.
    static Tween to(World& world, std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    // The fill amount of an image-like object: uses setFillAmount(float) /
    // fillAmount() when it has them, else a public `fillAmount` field. A
    // component runs in its own world and is the tween's target; anything
    // else names its world.
    template <class T>
        requires std::is_base_of_v<Component, T>
    static Tween fillTo(T& image, float end, float duration) {
        return fillTo(image.world(), image, end, duration);
    }
    template <class T>
    static Tween fillTo(World& world, T& image, float end, float duration);
    // The same through a getter and a setter (an image that clamps, say).
    static Tween fillTo(World& world, std::function<float()> getter, std::function<void(float)> setter, float end,
                        float duration) {
        return to(world, std::move(getter), std::move(setter), end, duration);
    }

    // An empty sequence in `world`; see Sequence.
    static Sequence sequence(World& world);

    // Every tween whose target is `target` (a transform's tweens target its
    // game object). Kill with complete = true jumps to the end and runs the
    // completion callbacks first. Rewind puts the target back at the start
    // values and leaves the tween paused before its delay; play resumes it
    // (the delay runs again). Return how many tweens they touched.
    static int killTweensOf(Transform& t, bool complete = false);
    static int killTweensOf(Object& target, bool complete = false);
    static int rewindTweensOf(Transform& t);
    static int rewindTweensOf(Object& target);
    static int playTweensOf(Transform& t);
    static int playTweensOf(Object& target);
    static int restartTweensOf(Transform& t);
    static int restartTweensOf(Object& target);
    static bool isTweening(Transform& t);
    static bool isTweening(Object& target);

    // Settings. Loops: -1 endless; 0 and 1 both play once.
    Tween& setDelay(float seconds);
    Tween& setEase(Ease ease);
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    Tween& onComplete(std::function<void()> fn);
    Tween& setTarget(Object* target);
    Tween& setUnscaled(bool unscaled = true);

    void kill(bool complete = false);
    void pause();
    void play();
    // Back to the start values, before the delay, paused.
    void rewind();
    // rewind() then play().
    void restart();

    bool isActive() const;
    bool isPlaying() const;
    float duration() const;
    float delay() const;
    int loops() const;
    Ease ease() const;
    // Seconds since launch, delay included (top-level tweens).
    double elapsed() const;

    bool operator==(const Tween& o) const = default;

protected:
    friend class TweenSystem;
    friend class Sequence;
    Tween(uint32_t system, uint32_t index, uint32_t generation)
        : m_systemId(system), m_index(index), m_generation(generation) {}
    // The system that made this tween, or null once its world is gone.
    TweenSystem* system() const;

    uint32_t m_systemId = 0; // names the system, so a handle kept past its world stays harmless
    uint32_t m_index = 0;
    uint32_t m_generation = 0; // 0: null handle
};

template <class T>
Tween Tween::fillTo(World& world, T& image, float end, float duration) {
    T* p = &image;
    std::function<float()> get;
    std::function<void(float)> set;
    if constexpr (requires { p->setFillAmount(1.0f); })
        set = [p](float v) { p->setFillAmount(v); };
    else
        set = [p](float v) { p->fillAmount = v; };
    if constexpr (requires { { p->fillAmount() } -> std::convertible_to<float>; })
        get = [p] { return static_cast<float>(p->fillAmount()); };
    else
        get = [p] { return static_cast<float>(p->fillAmount); };
    Tween t = to(world, std::move(get), std::move(set), end, duration);
    if constexpr (std::is_base_of_v<Object, T>) t.setTarget(p);
    return t;
}

} // namespace engine
