#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class GameObject;
class Rigidbody;
class Transform;
class World;

// The contact step, run after every fixed step.
//
// Colliders register while enabled and active. A collider is posed again
// only when a transform up its chain or its own shape numbers changed (most
// never move). Colliders of rigid bodies are kept sorted along the track
// axis z (sweep and prune: the order changes little between steps, so an
// insertion pass re-sorts it); static ones sit in lanes across x, each sorted
// by z and rebuilt only when a static collider changed, so a body meets only
// the static colliders of its own lanes. A static collider that keeps moving
// (a swinging hazard) is sorted with the bodies instead until it has been
// still for a while, so it does not rebuild the lanes every step. Only pairs whose bounds meet, at
// least one of which belongs to a rigid body, not both to the same body, and
// whose layers meet (see setLayersMeet), get the exact shape test. Overlapping
// pairs are remembered; a pair that was not overlapping in the previous step
// is a new contact: a trigger contact when either side is a trigger, else a
// solid contact. Contacts are collected first and delivered after the
// detection, ordered by when the colliders were enabled, to every enabled
// component of both objects; so handlers may destroy, re-parent, deactivate or
// disable freely. A contact is dropped if before its turn either collider was
// disabled, deactivated or its object destroyed, and one side is skipped if
// the other side's handler switched it off.
class PhysicsSystem : public Subsystem {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    int order() const override { return -100; }
    void afterFixedStep(double dt) override;

    // Pulls bodies that are neither kinematic nor asleep, when they use it.
    Vec3 gravity{0.0f, -9.81f, 0.0f};

    // Collision layers: a collider is on its object's layer (0 to 31; any
    // other number counts as 0), and two colliders are tested against each
    // other only when their layers meet. Every pair of layers meets until
    // the game says otherwise; the matrix is symmetric. Queries ignore it.
    static constexpr int kLayers = 32;
    void setLayersMeet(int a, int b, bool meet);
    bool layersMeet(int a, int b) const;
    // The layers `layer` meets, one bit each.
    uint32_t layerMask(int layer) const { return m_layerMasks[static_cast<size_t>(layerIndex(layer))]; }
    static int layerIndex(int layer) { return layer >= 0 && layer < kLayers ? layer : 0; }

    // Queries read the transforms as they stand now. Results are in the
    // order the colliders were enabled.
    std::vector<Collider*> overlapPoint(const Vec3& point, bool includeTriggers = true) const;
    // Colliders under a point of the x-y plane, whatever their depth (a ray
    // along z through the point): picking on a flat map.
    std::vector<Collider*> overlapPoint2D(const Vec2& point, bool includeTriggers = true) const;
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, bool includeTriggers = true) const;
    // Nearest collider along a ray within maxDistance.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 bool includeTriggers = true) const;

    // Whether the last step saw the two overlapping.
    bool wereOverlapping(const Collider& a, const Collider& b) const;

    struct Stats {
        size_t colliders = 0;      // taking part in the last step
        size_t candidatePairs = 0; // z intervals met (in a shared lane, for a static side), one side a body, layers meeting
        size_t narrowTests = 0;    // bounds met too
        size_t overlaps = 0;       // pairs overlapping after the step
        size_t contacts = 0;       // new contacts raised
    };
    const Stats& lastStepStats() const { return m_stats; }
    size_t registeredColliders() const { return m_liveProxies; }

private:
    friend class Collider;
    friend class Rigidbody;

    struct Proxy {
        Collider* collider = nullptr; // null: a free slot
        uint64_t serial = 0;          // order of enabling, for a stable delivery order
        Rigidbody* body = nullptr;    // the owning body, or null for a static collider
        // The collider's shape count when last read: the shape itself is the
        // collider's own cache (queries and this step share it).
        uint32_t seenBuilds = 0;
        bool trigger = false;
        uint8_t layer = 0;
        bool valid = false;
        bool inSap = false;     // among the body entries
        bool inStatics = false; // in the static lanes
        bool moving = false;    // static, posed again lately: among the body entries instead
        uint32_t stillSteps = 0; // steps since a moving static collider last moved
    };
    struct SapEntry {
        float minZ, maxZ, minX, maxX, minY, maxY;
        uint32_t proxy;
        uint32_t flags;
        uint32_t layerBit; // 1 << the collider's layer
        uint32_t meets;    // the layers it meets
    };
    struct Contact {
        uint64_t first, second; // serials, lower first
        Ref<Collider> a, b;
        bool trigger;
    };
    // What a transform's chain (itself and its parents) says about a collider below it.
    struct Chain {
        uint64_t stamp = 0; // the newest pose stamp
        Rigidbody* body = nullptr;
        bool pendingDestroy = false;
    };

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);

    void integrateBodies(float dt);
    void refreshProxies();
    void refreshSap();
    void sortSap();
    void rebuildStatics();
    void sweep();
    template <class Test>
    void sweepBodies(Test& test);
    void deliver();
    void deliverTo(Collider& self, const Ref<Collider>& other, bool trigger);
    Chain chainOf(const Transform& t) const;
    int laneOf(float x) const;
    Rigidbody* bodyOf(const GameObject* o) const;
    bool takesPart(const Collider& c) const;
    template <class Test>
    std::vector<Collider*> query(bool includeTriggers, Test&& test) const;

    // Pair sets: open addressing on 64-bit keys, zero meaning empty.
    static bool tableInsert(std::vector<uint64_t>& table, size_t& count, uint64_t key);
    static bool tableContains(const std::vector<uint64_t>& table, uint64_t key);
    uint64_t pairKey(uint32_t p, uint32_t q, bool trigger) const;

    World& m_world;
    std::vector<Proxy> m_proxies;
    std::vector<uint32_t> m_free;        // slots ready for reuse
    std::vector<uint32_t> m_pendingFree; // freed since the last step; reused after the next
    std::vector<SapEntry> m_sap;         // the bodies' colliders, sorted by minZ
    std::vector<SapEntry> m_byLayer;     // the same, grouped by layer (each group by minZ)
    std::vector<uint32_t> m_layerStart;  // group l is m_byLayer[m_layerStart[l] .. m_layerStart[l + 1])
    uint32_t m_layerMasks[kLayers];
    // Static colliders: in order of minZ, and in lanes across x (lane l holds
    // m_lanes[m_laneStart[l] .. m_laneStart[l + 1]), sorted by minZ; an entry's
    // flags hold its first lane, and m_laneReach the longest z extent of a lane).
    std::vector<uint32_t> m_staticOrder;
    std::vector<SapEntry> m_lanes;
    std::vector<uint32_t> m_laneStart;
    std::vector<float> m_laneReach;
    std::vector<uint32_t> m_laneCursor;
    float m_laneX0 = 0, m_laneWidth = 1;
    int m_laneCount = 0;
    bool m_staticsDirty = false;
    std::vector<uint64_t> m_pairs[2];    // overlapping pairs: previous and current step
    size_t m_pairCount[2] = {0, 0};
    int m_current = 0;
    std::vector<Contact> m_contacts;
    std::vector<Rigidbody*> m_bodies; // in order of enabling
    std::vector<std::pair<const GameObject*, Rigidbody*>> m_bodyMap; // open addressing
    size_t m_bodyMapCount = 0;
    uint64_t m_nextSerial = 1;
    // Which body a collider moves with changes only when bodies come or go
    // or an object changes parent.
    uint64_t m_bodyChanges = 0, m_bodyChangesSeen = ~uint64_t{0}, m_parentsSeen = ~uint64_t{0};
    size_t m_liveProxies = 0;
    size_t m_addedSinceSort = 0;
    bool m_needsCompaction = false;
    bool m_delivering = false;
    const Transform* m_cachedParent = nullptr;
    Chain m_cachedChain;
    bool m_cachedPosed = false;
    Collider::Pose m_cachedParentPose;
    Stats m_stats;
};

} // namespace engine
