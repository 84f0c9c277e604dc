#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class Object;
class Transform;
class World;

// Runs every tween of a world in the animate phase. Tweens live in pooled,
// chunked storage that never moves, so callbacks may create and kill tweens
// while a step runs; a steady step allocates nothing. New tweens start
// stepping from the next animate phase; freed slots are reused after the
// step that drops them.
class TweenSystem : public Subsystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    static TweenSystem& of(World& world);
    // The live system with this id, or null (ids are never reused).
    static TweenSystem* byId(uint32_t id);

    int order() const override { return 10; } // before the animators
    void animate(double dt) override;

    Tween moveTo(Transform& t, const Vec3& to, float duration);
    Tween localMove(Transform& t, const Vec3& to, float duration);
    Tween moveAxis(Transform& t, int axis, float to, float duration);
    Tween localMoveAxis(Transform& t, int axis, float to, float duration);
    Tween localRotate(Transform& t, const Vec3& euler, float duration, RotateMode mode);
    Tween scaleTo(Transform& t, const Vec3& to, float duration);
    Tween path(Transform& t, std::vector<Vec3> points, float duration, int resolution);
    Tween to(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    Sequence sequence();

    int killTweensOf(const Object* target, bool complete = false);
    int rewindTweensOf(const Object* target);
    int playTweensOf(const Object* target);
    int restartTweensOf(const Object* target);
    bool isTweening(const Object* target) const;
    void killAll(bool complete = false);

    // Top-level tweens that are waiting or running.
    size_t activeCount() const;
    // Slots allocated so far (used and free).
    size_t capacity() const { return m_count; }
    // Grows the pool up front so creating n tweens allocates no slots.
    void reserve(size_t n);

private:
    friend class Tween;
    friend class Sequence;

    enum class Kind : uint8_t { Move, LocalMove, MoveAxis, LocalMoveAxis, LocalRotate, Scale, Float, Path, Sequence, Callback, Interval };
    enum class Phase : uint8_t { Free, Pending, Running, Dead };
    enum class Place : uint8_t { Append, Join, Insert };

    // What a step touches, kept small and apart from the callbacks.
    struct Hot {
        uint32_t generation = 1;
        Kind kind = Kind::Interval;
        Phase phase = Phase::Free;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        RotateMode rotateMode = RotateMode::Fast;
        uint8_t axis = 0;
        bool started = false;   // start values taken
        bool paused = false;
        bool unscaled = false;
        bool inSequence = false;
        bool doneFired = false; // completion ran (per loop of the owning sequence)
        int32_t loops = 1;
        int32_t lastLoop = -1;
        float duration = 0;
        float delay = 0;
        double elapsed = 0;     // top level: seconds since launch
        double lastTime = -1;   // last time evaluated
        Ref<GameObject> object; // the moved object, if any
        Ref<Object> target;     // explicit target; else the object
        Vec3 from{0.0f}, to{0.0f};
        Quat qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
    };
    struct Child {
        uint32_t index;
        Place place;
        double insertAt;
        double at = 0;
        double span = 0;
    };
    struct Cold {
        std::function<float()> getter;
        std::function<void(float)> setter;
        std::function<void()> onComplete; // for a Callback item: the call itself
        std::vector<Vec3> points;         // path: start, then the given points
        std::vector<float> lengths;       // path: distance from the start to each point
        std::vector<Child> children;      // sequence
        double timeline = 0;              // sequence: length of one loop
    };
    static constexpr uint32_t kChunkBits = 10;
    static constexpr uint32_t kChunk = 1u << kChunkBits;

    Hot& hot(uint32_t i) { return m_hot[i >> kChunkBits][i & (kChunk - 1)]; }
    const Hot& hot(uint32_t i) const { return m_hot[i >> kChunkBits][i & (kChunk - 1)]; }
    Cold& cold(uint32_t i) { return m_cold[i >> kChunkBits][i & (kChunk - 1)]; }
    const Cold& cold(uint32_t i) const { return m_cold[i >> kChunkBits][i & (kChunk - 1)]; }

    // Handle plumbing: the live slot of a handle, or null.
    Hot* resolve(uint32_t index, uint32_t generation);
    const Hot* resolve(uint32_t index, uint32_t generation) const;
    Tween handle(uint32_t index) { return Tween(m_id, index, hot(index).generation); }

    uint32_t allocate(Kind kind);
    uint32_t transformTween(Kind kind, Transform& t, float duration);
    Tween axisTween(Kind kind, Transform& t, int axis, float to, float duration);
    void freeSlot(uint32_t index);
    void addChild(uint32_t seq, const Tween& t, Place place, double at);
    uint32_t addItem(uint32_t seq, Kind kind, Place place, double at, float duration);
    void layout(uint32_t seq);
    double span(uint32_t index);

    // Evaluates a tween at `time` seconds since its launch (delay included).
    void gotoTime(uint32_t index, double time);
    bool begin(uint32_t index, GameObject* object);
    void apply(uint32_t index, GameObject* object, float progress);
    void evalSequence(uint32_t index, double t, bool loopChanged, bool restartLoop, bool backwards);
    void rewindValues(uint32_t index);
    void completeNow(uint32_t index);
    void rewindNow(uint32_t index);
    void fire(std::function<void()>& fn);
    // Null when the object or target died; sets `ok`.
    GameObject* liveObject(const Hot& h, bool& ok) const;
    bool matches(const Hot& h, const Ref<Object>& target) const;
    template <class F>
    int forTopLevelOf(const Object* target, F&& fn);

    // Logs a failed callback or accessor and counts it on the world.
    void failed(std::string message);
    World& m_world;
    uint32_t m_id = 0;
    std::vector<std::unique_ptr<Hot[]>> m_hot;
    std::vector<std::unique_ptr<Cold[]>> m_cold;
    uint32_t m_count = 0;           // slots handed out so far
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_pending; // created since the last step
    std::vector<uint32_t> m_running; // top-level tweens being stepped
};

} // namespace engine
