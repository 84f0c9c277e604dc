#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr uint32_t kValid = 1;
constexpr uint32_t kDynamic = 2;

inline uint64_t mix64(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

inline size_t ptrHome(const void* p, size_t mask) { return mix64(reinterpret_cast<uintptr_t>(p)) & mask; }

bool pendingInChain(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parentObject())
        if (g->isPendingDestroy()) return true;
    return false;
}

} // namespace

PhysicsSystem::PhysicsSystem(World& world) : m_world(world) {
    m_proxies.reserve(256);
    m_sap.reserve(256);
    m_contacts.reserve(256);
    m_bodies.reserve(64);
    for (auto& t : m_pairs) t.assign(1024, 0);
    m_bodyMap.assign(64, {nullptr, nullptr});
}

PhysicsSystem::~PhysicsSystem() {
    for (auto& p : m_proxies)
        if (p.collider) {
            p.collider->m_system = nullptr;
            p.collider->m_proxy = Collider::kNoProxy;
        }
    for (auto* b : m_bodies) b->m_system = nullptr;
}

// ---- registration ----------------------------------------------------------

void PhysicsSystem::addCollider(Collider& c) {
    if (c.m_system == this) return;
    uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_proxies.size());
        m_proxies.emplace_back();
        // Every slot can be free at once: sized with the slots, the free
        // lists never grow during a step.
        m_free.reserve(m_proxies.capacity());
        m_pendingFree.reserve(m_proxies.capacity());
    }
    Proxy& p = m_proxies[slot];
    p = Proxy{};
    p.collider = &c;
    p.serial = m_nextSerial++;
    c.m_system = this;
    c.m_proxy = slot;
    m_sap.push_back(SapEntry{0, 0, 0, 0, 0, 0, slot, 0});
    ++m_liveProxies;
    ++m_addedSinceSort;
}

void PhysicsSystem::removeCollider(Collider& c) {
    if (c.m_system != this) return;
    const uint32_t slot = c.m_proxy;
    c.m_system = nullptr;
    c.m_proxy = Collider::kNoProxy;
    if (slot >= m_proxies.size() || m_proxies[slot].collider != &c) return;
    m_proxies[slot].collider = nullptr;
    // Not reused before the next step has run without it, so no pair
    // remembered from the last step can be mistaken for the newcomer's.
    m_pendingFree.push_back(slot);
    m_needsCompaction = true;
    --m_liveProxies;
}

Rigidbody* PhysicsSystem::bodyOf(const GameObject* o) const {
    if (m_bodyMapCount == 0) return nullptr;
    const size_t mask = m_bodyMap.size() - 1;
    for (size_t i = ptrHome(o, mask);; i = (i + 1) & mask) {
        const auto& e = m_bodyMap[i];
        if (e.first == o) return e.second;
        if (!e.first) return nullptr;
    }
}

void PhysicsSystem::addBody(Rigidbody& b) {
    if (b.m_system == this) return;
    b.m_system = this;
    m_bodies.push_back(&b);
    const GameObject* o = &b.gameObject();
    if (bodyOf(o)) return; // a second body on one object: the first one counts
    if ((m_bodyMapCount + 1) * 2 > m_bodyMap.size()) {
        std::vector<std::pair<const GameObject*, Rigidbody*>> old(m_bodyMap.size() * 2, {nullptr, nullptr});
        old.swap(m_bodyMap);
        const size_t mask = m_bodyMap.size() - 1;
        for (auto& e : old)
            if (e.first) {
                size_t i = ptrHome(e.first, mask);
                while (m_bodyMap[i].first) i = (i + 1) & mask;
                m_bodyMap[i] = e;
            }
    }
    const size_t mask = m_bodyMap.size() - 1;
    size_t i = ptrHome(o, mask);
    while (m_bodyMap[i].first) i = (i + 1) & mask;
    m_bodyMap[i] = {o, &b};
    ++m_bodyMapCount;
}

void PhysicsSystem::removeBody(Rigidbody& b) {
    if (b.m_system != this) return;
    b.m_system = nullptr;
    std::erase(m_bodies, &b);
    const GameObject* o = &b.gameObject();
    const size_t mask = m_bodyMap.size() - 1;
    size_t i = ptrHome(o, mask);
    while (m_bodyMap[i].first && m_bodyMap[i].first != o) i = (i + 1) & mask;
    if (m_bodyMap[i].second != &b) return;
    // Backward-shift deletion keeps every probe chain unbroken.
    m_bodyMap[i] = {nullptr, nullptr};
    --m_bodyMapCount;
    for (size_t j = (i + 1) & mask; m_bodyMap[j].first; j = (j + 1) & mask) {
        const size_t home = ptrHome(m_bodyMap[j].first, mask);
        const bool movable = (j > i) ? (home <= i || home > j) : (home <= i && home > j);
        if (movable) {
            m_bodyMap[i] = m_bodyMap[j];
            m_bodyMap[j] = {nullptr, nullptr};
            i = j;
        }
    }
    // Another enabled body on the same object takes over.
    for (auto* other : m_bodies)
        if (&other->gameObject() == o) {
            size_t k = ptrHome(o, mask);
            while (m_bodyMap[k].first) k = (k + 1) & mask;
            m_bodyMap[k] = {o, other};
            ++m_bodyMapCount;
            break;
        }
}

// ---- the step ----------------------------------------------------------------

void PhysicsSystem::afterFixedStep(double dt) {
    if (m_delivering) return; // a handler stepping the world: not re-entered
    integrateBodies(static_cast<float>(dt));
    if (m_needsCompaction) {
        std::erase_if(m_sap, [&](const SapEntry& e) { return m_proxies[e.proxy].collider == nullptr; });
        m_needsCompaction = false;
    }
    refreshProxies();
    sortSap();
    sweep();
    // Freed slots have now been absent for a whole step.
    m_free.insert(m_free.end(), m_pendingFree.begin(), m_pendingFree.end());
    m_pendingFree.clear();
    deliver();
}

void PhysicsSystem::integrateBodies(float dt) {
    for (Rigidbody* b : m_bodies) {
        if (b->isKinematic || b->m_sleeping) continue;
        if (b->useGravity) b->velocity += gravity * dt;
        if (b->velocity == Vec3(0.0f)) continue;
        Transform& t = b->transform();
        t.setPosition(t.position() + b->velocity * dt);
    }
}

PhysicsSystem::Pose PhysicsSystem::poseOf(const Transform& t) {
    Pose pose;
    pose.position = t.localPosition();
    pose.rotation = t.localRotation();
    pose.scale = t.localScale();
    pose.body = bodyOf(&t.gameObject());
    pose.pendingDestroy = t.gameObject().isPendingDestroy();
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        pose.position = a->localPosition() + a->localRotation() * (a->localScale() * pose.position);
        pose.rotation = a->localRotation() * pose.rotation;
        pose.scale = a->localScale() * pose.scale;
        if (!pose.body) pose.body = bodyOf(&a->gameObject());
        pose.pendingDestroy = pose.pendingDestroy || a->gameObject().isPendingDestroy();
    }
    return pose;
}

void PhysicsSystem::refreshProxies() {
    m_cachedParent = nullptr;
    size_t live = 0;
    // Siblings sit next to each other in slot order, so the pose of the last
    // parent is usually the one needed next.
    for (auto& p : m_proxies) {
        Collider* c = p.collider;
        if (!c) continue;
        const Transform& t = c->transform();
        const Transform* parent = t.parent();
        Pose base;
        if (parent) {
            if (parent != m_cachedParent) {
                m_cachedParentPose = poseOf(*parent);
                m_cachedParent = parent;
            }
            base = m_cachedParentPose;
        }
        const Vec3 position = base.position + base.rotation * (base.scale * t.localPosition());
        const Quat rotation = base.rotation * t.localRotation();
        const Vec3 scale = base.scale * t.localScale();
        Rigidbody* own = bodyOf(&c->gameObject());
        p.body = own ? own : base.body;
        const bool pending = base.pendingDestroy || c->gameObject().isPendingDestroy();
        p.trigger = c->isTrigger;
        const Vec4 dims = c->dimensions();
        if (!p.built || position != p.builtPosition || rotation != p.builtRotation || scale != p.builtScale ||
            c->center != p.builtCenter || dims != p.builtDimensions) {
            p.shape = c->shapeAt(position, rotation, scale);
            p.bounds = p.shape.bounds();
            p.builtPosition = position;
            p.builtRotation = rotation;
            p.builtScale = scale;
            p.builtCenter = c->center;
            p.builtDimensions = dims;
            p.built = true;
        }
        // Normally unregistered when switched off; this also covers changes
        // made while a template is still being built.
        p.valid = c->isActiveAndEnabled() && !pending;
        live += p.valid;
    }
    m_stats.colliders = live;
    for (auto& e : m_sap) {
        const Proxy& p = m_proxies[e.proxy];
        const Bounds& b = p.bounds;
        e.minX = b.min.x;
        e.maxX = b.max.x;
        e.minY = b.min.y;
        e.maxY = b.max.y;
        e.minZ = b.min.z;
        e.maxZ = b.max.z;
        e.flags = (p.valid ? kValid : 0) | (p.body ? kDynamic : 0);
    }
}

void PhysicsSystem::sortSap() {
    auto less = [](const SapEntry& x, const SapEntry& y) {
        return x.minZ < y.minZ || (x.minZ == y.minZ && x.proxy < y.proxy);
    };
    if (m_addedSinceSort > 64 && m_addedSinceSort * 8 > m_sap.size()) {
        std::sort(m_sap.begin(), m_sap.end(), less);
    } else {
        // Nearly sorted from the last step: insertion sort is linear.
        for (size_t i = 1; i < m_sap.size(); ++i) {
            if (!less(m_sap[i], m_sap[i - 1])) continue;
            const SapEntry e = m_sap[i];
            size_t j = i;
            do {
                m_sap[j] = m_sap[j - 1];
                --j;
            } while (j > 0 && less(e, m_sap[j - 1]));
            m_sap[j] = e;
        }
    }
    m_addedSinceSort = 0;
}

uint64_t PhysicsSystem::pairKey(uint32_t p, uint32_t q, bool trigger) const {
    if (p > q) std::swap(p, q);
    // Slots below 2^31; the kind is part of the key, so switching isTrigger
    // during an overlap starts an overlap of the other kind.
    return (static_cast<uint64_t>(p) << 33) | (static_cast<uint64_t>(q) << 1) | (trigger ? 1u : 0u);
}

bool PhysicsSystem::tableInsert(std::vector<uint64_t>& table, size_t& count, uint64_t key) {
    if ((count + 1) * 2 > table.size()) {
        std::vector<uint64_t> old(table.size() * 2, 0);
        old.swap(table);
        const size_t mask = table.size() - 1;
        for (uint64_t k : old)
            if (k) {
                size_t i = mix64(k) & mask;
                while (table[i]) i = (i + 1) & mask;
                table[i] = k;
            }
    }
    const size_t mask = table.size() - 1;
    for (size_t i = mix64(key) & mask;; i = (i + 1) & mask) {
        if (table[i] == key) return false;
        if (!table[i]) {
            table[i] = key;
            ++count;
            return true;
        }
    }
}

bool PhysicsSystem::tableContains(const std::vector<uint64_t>& table, uint64_t key) {
    const size_t mask = table.size() - 1;
    for (size_t i = mix64(key) & mask;; i = (i + 1) & mask) {
        if (table[i] == key) return true;
        if (!table[i]) return false;
    }
}

void PhysicsSystem::sweep() {
    const int prev = m_current;
    const int cur = 1 - m_current;
    std::fill(m_pairs[cur].begin(), m_pairs[cur].end(), 0);
    m_pairCount[cur] = 0;
    m_contacts.clear();
    size_t candidates = 0, narrow = 0;
    const size_t n = m_sap.size();
    // A static entry needs only the bodies after it: let it jump between them.
    m_nextDynamic.resize(n + 1);
    m_nextDynamic[n] = static_cast<uint32_t>(n);
    for (size_t k = n; k-- > 0;)
        m_nextDynamic[k] = (m_sap[k].flags & (kValid | kDynamic)) == (kValid | kDynamic) ? static_cast<uint32_t>(k)
                                                                                         : m_nextDynamic[k + 1];
    auto test = [&](const SapEntry& e, const SapEntry& f) {
        ++candidates;
        // Not short-circuited: one well-predicted branch instead of four random ones.
        const bool apart = (f.maxX < e.minX) | (f.minX > e.maxX) | (f.maxY < e.minY) | (f.minY > e.maxY);
        if (apart) return;
        const Proxy& A = m_proxies[e.proxy];
        const Proxy& B = m_proxies[f.proxy];
        if (A.body && A.body == B.body) return; // parts of one body never touch each other
        ++narrow;
        if (!WorldShape::overlap(A.shape, B.shape)) return;
        const bool trigger = A.trigger || B.trigger;
        const uint64_t key = pairKey(e.proxy, f.proxy, trigger);
        if (!tableInsert(m_pairs[cur], m_pairCount[cur], key)) return;
        if (tableContains(m_pairs[prev], key)) return;
        const bool aFirst = A.serial < B.serial;
        const Proxy& lo = aFirst ? A : B;
        const Proxy& hi = aFirst ? B : A;
        m_contacts.push_back(Contact{lo.serial, hi.serial, Ref<Collider>(lo.collider), Ref<Collider>(hi.collider), trigger});
    };
    const SapEntry* sap = m_sap.data();
    const uint32_t* next = m_nextDynamic.data();
    for (size_t i = 0; i < n; ++i) {
        const SapEntry& e = sap[i];
        if (!(e.flags & kValid)) continue;
        const float end = e.maxZ;
        if (e.flags & kDynamic) {
            for (size_t j = i + 1; j < n && sap[j].minZ <= end; ++j)
                if (sap[j].flags & kValid) test(e, sap[j]);
        } else {
            for (size_t j = next[i + 1]; j < n && sap[j].minZ <= end; j = next[j + 1]) test(e, sap[j]);
        }
    }
    m_current = cur;
    m_stats.candidatePairs = candidates;
    m_stats.narrowTests = narrow;
    m_stats.overlaps = m_pairCount[cur];
    m_stats.contacts = m_contacts.size();
}

bool PhysicsSystem::takesPart(const Collider& c) const {
    return c.m_system == this && c.isActiveAndEnabled() && !pendingInChain(c.gameObject());
}

void PhysicsSystem::deliver() {
    if (m_contacts.empty()) return;
    std::sort(m_contacts.begin(), m_contacts.end(), [](const Contact& x, const Contact& y) {
        return x.first < y.first || (x.first == y.first && x.second < y.second);
    });
    m_delivering = true;
    for (size_t k = 0; k < m_contacts.size(); ++k) {
        const Contact& c = m_contacts[k];
        Collider* a = c.a.get();
        Collider* b = c.b.get();
        if (!a || !b || !takesPart(*a) || !takesPart(*b)) continue;
        deliverTo(*a, c.b, c.trigger);
        // The first side's handler may have switched the second side off.
        if ((b = c.b.get()) && takesPart(*b)) deliverTo(*b, c.a, c.trigger);
    }
    m_delivering = false;
}

void PhysicsSystem::deliverTo(Collider& self, const Ref<Collider>& other, bool trigger) {
    GameObject& o = self.gameObject();
    const Ref<GameObject> alive(&o);
    for (size_t i = 0; alive && i < o.components().size(); ++i) {
        Component* comp = o.components()[i].get();
        if (!comp->enabled() || !comp->isAwake()) continue;
        Collider* with = other.get();
        if (!with) return;
        if (trigger)
            m_world.guarded(comp, "onTriggerEnter", [comp, with] { comp->onTriggerEnter(*with); });
        else
            m_world.guarded(comp, "onCollisionEnter", [comp, with] { comp->onCollisionEnter(*with); });
    }
}

// ---- queries -------------------------------------------------------------------

template <class Test>
std::vector<Collider*> PhysicsSystem::query(bool includeTriggers, Test&& test) const {
    std::vector<std::pair<uint64_t, Collider*>> found;
    for (const auto& p : m_proxies) {
        Collider* c = p.collider;
        if (!c || !takesPart(*c) || (!includeTriggers && c->isTrigger)) continue;
        if (test(c->worldShape())) found.emplace_back(p.serial, c);
    }
    std::sort(found.begin(), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
}

std::vector<Collider*> PhysicsSystem::overlapPoint(const Vec3& point, bool includeTriggers) const {
    return query(includeTriggers, [&](const WorldShape& s) { return s.contains(point); });
}

std::vector<Collider*> PhysicsSystem::overlapPoint2D(const Vec2& point, bool includeTriggers) const {
    return query(includeTriggers, [&](const WorldShape& s) {
        const Bounds b = s.bounds();
        if (point.x < b.min.x || point.x > b.max.x || point.y < b.min.y || point.y > b.max.y) return false;
        float t;
        Vec3 n;
        const Vec3 origin(point.x, point.y, b.min.z - 1.0f);
        return s.raycast(origin, Vec3(0, 0, 1), b.max.z - b.min.z + 2.0f, t, n);
    });
}

std::vector<Collider*> PhysicsSystem::overlapSphere(const Vec3& center, float radius, bool includeTriggers) const {
    const WorldShape probe = WorldShape::sphere(center, radius);
    return query(includeTriggers, [&](const WorldShape& s) { return WorldShape::overlap(probe, s); });
}

bool PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                            bool includeTriggers) const {
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance >= 0)) return false;
    const Vec3 d = direction / len;
    bool any = false;
    uint64_t bestSerial = 0;
    for (const auto& p : m_proxies) {
        Collider* c = p.collider;
        if (!c || !takesPart(*c) || (!includeTriggers && c->isTrigger)) continue;
        float t;
        Vec3 n;
        if (!c->worldShape().raycast(origin, d, maxDistance, t, n)) continue;
        if (any && (t > hit.distance || (t == hit.distance && p.serial > bestSerial))) continue;
        any = true;
        bestSerial = p.serial;
        hit.collider = c;
        hit.distance = t;
        hit.normal = n;
        hit.point = origin + d * t;
    }
    return any;
}

bool PhysicsSystem::wereOverlapping(const Collider& a, const Collider& b) const {
    if (a.m_system != this || b.m_system != this) return false;
    const auto& table = m_pairs[m_current];
    return tableContains(table, pairKey(a.m_proxy, b.m_proxy, false)) ||
           tableContains(table, pairKey(a.m_proxy, b.m_proxy, true));
}

} // namespace engine
