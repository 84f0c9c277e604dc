/*
 * Finds the colliders that began to overlap in a fixed step, tells their components, and answers
 * overlap and ray queries. A step moves the bodies, refreshes each proxy, then sweeps boxes sorted
 * by min z: bodies and moving statics among themselves, and bodies against resting statics, which
 * are kept in lanes along x. Overlapping pairs go into a hash table, and those absent from the
 * previous step's table become contacts, delivered in registration order after the sweep. Queries
 * walk the proxies instead, so they see the poses as they stand when asked.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Bits of SapEntry::flags for the entries in m_sap. The entries in the lanes use the same field
// for the number of their first lane instead.
constexpr uint32_t kValid = 1;
constexpr uint32_t kBody = 2; // the entry belongs to a body (else: a static collider on the move)
// Steps a static collider that has moved stays among the body entries after
// it stopped, before it goes back to the lanes: a swinging hazard would
// otherwise rebuild the lanes every step.
constexpr uint32_t kSettleSteps = 30;

// Spreads a key over all 64 bits. The tables keep only the low bits, and those of aligned pointers
// or of packed slot numbers vary too little to be used as they are.
inline uint64_t mix64(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

// The mask is the table size minus one, which works as a remainder only because the tables start
// at a power of two and grow by doubling.
inline size_t ptrHome(const void* p, size_t mask) { return mix64(reinterpret_cast<uintptr_t>(p)) & mask; }

// An object counts as leaving as soon as it or an ancestor is marked for destruction, even though
// the collider itself is still registered.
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
    // Two tables of pair keys, one for the last step and one for the step being swept. Zero marks
    // an empty place.
    for (auto& t : m_pairs) t.assign(1024, 0);
    m_bodyMap.assign(64, {nullptr, nullptr});
    // With all bits set, every layer meets every other until setLayersMeet says otherwise.
    std::fill(std::begin(m_layerMasks), std::end(m_layerMasks), ~uint32_t{0});
    m_layerStart.assign(kLayers + 1, 0);
}

void PhysicsSystem::setLayersMeet(int a, int b, bool meet) {
    // Both masks change together, so the relation stays symmetric and the sweep may look at one
    // side only. Switching off layers 2 and 5 clears bit 5 in mask 2 and bit 2 in mask 5.
    const auto la = static_cast<size_t>(layerIndex(a)), lb = static_cast<size_t>(layerIndex(b));
    const uint32_t bitA = 1u << la, bitB = 1u << lb;
    m_layerMasks[la] = meet ? m_layerMasks[la] | bitB : m_layerMasks[la] & ~bitB;
    m_layerMasks[lb] = meet ? m_layerMasks[lb] | bitA : m_layerMasks[lb] & ~bitA;
    m_staticsDirty = true; // the lanes' entries carry what they meet
}

bool PhysicsSystem::layersMeet(int a, int b) const { return (layerMask(a) >> layerIndex(b)) & 1u; }

PhysicsSystem::~PhysicsSystem() {
    // Colliders and bodies that outlive the system must forget it, or their destructors and
    // onDisable would call into a destroyed object.
    for (auto& p : m_proxies)
        if (p.collider) {
            p.collider->m_system = nullptr;
            p.collider->m_proxy = Collider::kNoProxy;
        }
    for (auto* b : m_bodies) b->m_system = nullptr;
}

// ---- registration ----------------------------------------------------------

void PhysicsSystem::addCollider(Collider& c) {
    // Registering twice has no effect, so a collider owns at most one slot here.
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
    // Slots are reused but serials only grow, so serials give the registration order used for
    // contacts and query results. A collider switched off and on again gets a new serial and
    // counts as a newcomer.
    p.serial = m_nextSerial++;
    c.m_system = this;
    c.m_proxy = slot;
    ++m_liveProxies;
}

void PhysicsSystem::removeCollider(Collider& c) {
    if (c.m_system != this) return;
    const uint32_t slot = c.m_proxy;
    c.m_system = nullptr;
    c.m_proxy = Collider::kNoProxy;
    if (slot >= m_proxies.size() || m_proxies[slot].collider != &c) return;
    // The slot stays in the sorted lists for now. The null collider and the two flags below make
    // the next step drop it before anything reads its bounds.
    m_proxies[slot].collider = nullptr;
    if (m_proxies[slot].inStatics) m_staticsDirty = true;
    if (m_proxies[slot].inSap) m_needsCompaction = true;
    // Not reused before the next step has run without it, so no pair
    // remembered from the last step can be mistaken for the newcomer's.
    m_pendingFree.push_back(slot);
    --m_liveProxies;
}

Rigidbody* PhysicsSystem::bodyOf(const GameObject* o) const {
    // Open addressing with linear probing. The search ends because addBody keeps at least half of
    // the places empty, so a null key is met sooner or later.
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
    // Tells refreshProxies that the body each collider found earlier may no longer be the right
    // one.
    ++m_bodyChanges;
    m_bodies.push_back(&b);
    const GameObject* o = &b.gameObject();
    if (bodyOf(o)) return; // a second body on one object: the first one counts
    // Grows before the map would be more than half full: of 64 places 32 may be used, and the 33rd
    // object doubles it to 128. Each entry is placed afresh, since its home depends on the mask.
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
    ++m_bodyChanges;
    std::erase(m_bodies, &b);
    const GameObject* o = &b.gameObject();
    const size_t mask = m_bodyMap.size() - 1;
    size_t i = ptrHome(o, mask);
    while (m_bodyMap[i].first && m_bodyMap[i].first != o) i = (i + 1) & mask;
    // The map holds another body of this object, or none, so there is nothing to take out.
    if (m_bodyMap[i].second != &b) return;
    // Backward-shift deletion keeps every probe chain unbroken.
    m_bodyMap[i] = {nullptr, nullptr};
    --m_bodyMapCount;
    for (size_t j = (i + 1) & mask; m_bodyMap[j].first; j = (j + 1) & mask) {
        const size_t home = ptrHome(m_bodyMap[j].first, mask);
        // An entry may fill the gap at i only if its home does not lie after i on the way to j.
        // With the gap at 3 and an entry at 4, home 3 moves back but home 4 stays. The second form
        // covers a probe that wrapped round: gap 7, entry at 0 in 8 places, home 7 moves and home
        // 0 stays.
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
            // The map lost an entry just above, so there is room without growing.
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
    // The order matters: poses must be final before shapes are built, entries take their bounds
    // from the built shapes, and the sweep relies on sorted entries and current lanes. Handlers
    // run last, when the step's own structures are no longer being walked.
    integrateBodies(static_cast<float>(dt));
    refreshProxies();
    refreshSap();
    sortSap();
    if (m_staticsDirty) rebuildStatics();
    sweep();
    // Freed slots have now been absent for a whole step.
    m_free.insert(m_free.end(), m_pendingFree.begin(), m_pendingFree.end());
    m_pendingFree.clear();
    deliver();
}

void PhysicsSystem::integrateBodies(float dt) {
    for (Rigidbody* b : m_bodies) {
        if (b->isKinematic || b->m_sleeping) continue;
        // Velocity changes before position, so gravity already counts in the same step. From rest,
        // with gravity of -10 along y and dt 0.1, velocity becomes -1 and the body moves by -0.1.
        if (b->useGravity) b->velocity += gravity * dt;
        if (b->velocity == Vec3(0.0f)) continue;
        Transform& t = b->transform();
        t.setPosition(t.position() + b->velocity * dt);
    }
}

// Gathers in one walk what a collider inherits from its ancestors: the newest pose stamp, the
// nearest body, and whether one of them is about to be destroyed.
PhysicsSystem::Chain PhysicsSystem::chainOf(const Transform& t) const {
    Chain chain;
    for (const Transform* a = &t; a; a = a->parent()) {
        chain.stamp = std::max(chain.stamp, a->poseStamp());
        if (!chain.body && m_bodyMapCount) chain.body = bodyOf(&a->gameObject());
        chain.pendingDestroy = chain.pendingDestroy || a->gameObject().isPendingDestroy();
    }
    return chain;
}

void PhysicsSystem::refreshProxies() {
    // The cache is valid within one pass only; poses and bodies may have changed since the last
    // step.
    m_cachedParent = nullptr;
    const uint64_t now = Transform::poseCounter();
    // Which body a collider belongs to can change only when bodies come or go or an object gets
    // another parent. In other steps the stored answer is kept.
    const bool rechain = m_bodyChanges != m_bodyChangesSeen || Transform::parentCounter() != m_parentsSeen;
    m_bodyChangesSeen = m_bodyChanges;
    m_parentsSeen = Transform::parentCounter();
    size_t live = 0;
    // Siblings sit next to each other in slot order, so what was found for
    // the last parent is usually what is needed next.
    for (uint32_t slot = 0; slot < m_proxies.size(); ++slot) {
        Proxy& p = m_proxies[slot];
        Collider* c = p.collider;
        if (!c) continue;
        const Transform& t = c->transform();
        const Transform* parent = t.parent();
        Chain base;
        if (parent) {
            if (parent != m_cachedParent) {
                m_cachedChain = chainOf(*parent);
                m_cachedParent = parent;
                // The parent's pose is worked out only when a child turns out to be stale, and
                // then once for its run of siblings.
                m_cachedPosed = false;
            }
            base = m_cachedChain;
        }
        Rigidbody* body = p.body;
        // A proxy that has not seen a build yet is a newcomer: it must look up its body, and its
        // first shape does not count as movement.
        const bool wasBuilt = p.seenBuilds != 0;
        if (rechain || !wasBuilt) {
            Rigidbody* own = bodyOf(&c->gameObject());
            // A body on the collider's own object wins over one further up.
            body = own ? own : base.body;
        }
        const bool pending = base.pendingDestroy || c->gameObject().isPendingDestroy();
        p.trigger = c->isTrigger;
        if (const auto layer = static_cast<uint8_t>(layerIndex(c->gameObject().layer())); layer != p.layer) {
            p.layer = layer;
            // Lane entries hold copies of the layer bit and mask, so they must be made again.
            // Entries in m_sap are refilled each step anyway.
            if (p.inStatics) m_staticsDirty = true;
        }
        const Vec4 dims = c->dimensions();
        if (c->stale(std::max(base.stamp, t.poseStamp()), dims)) {
            if (parent && !m_cachedPosed) {
                m_cachedParentPose = Collider::chainPose(*parent);
                m_cachedPosed = true;
            }
            c->rebuild(parent ? m_cachedParentPose : Collider::Pose{}, now, dims);
        }
        // Built again since this step last looked, here or by a query.
        const bool rebuilt = c->m_builds != p.seenBuilds;
        p.seenBuilds = c->m_builds;
        // Normally unregistered when switched off; this also covers changes
        // made while a template is still being built.
        p.valid = c->isActiveAndEnabled() && !pending;
        p.body = body;
        live += p.valid;
        const bool isStatic = !body && p.valid;
        // A static collider posed again after its first pose is on the move:
        // it is met along z with the bodies until it has settled.
        if (!isStatic) {
            p.moving = false;
        } else if (rebuilt && wasBuilt) {
            p.moving = true;
            // Each new build restarts the count. After 30 steps in a row without one, the collider
            // returns to the lanes in that same step.
            p.stillSteps = 0;
        } else if (p.moving && ++p.stillSteps >= kSettleSteps) {
            p.moving = false;
        }
        const bool inLanes = isStatic && !p.moving;
        // The lanes are out of date when a collider enters or leaves them, or when one that stays
        // in them has a new shape. inStatics itself is updated in rebuildStatics.
        if (inLanes != p.inStatics || (inLanes && rebuilt)) m_staticsDirty = true;
        // A switched-off collider with a body keeps its entry and merely loses kValid, which
        // spares removing and adding it again.
        const bool inSap = body || p.moving;
        if (inSap && !p.inSap) {
            // A placeholder carrying only the slot. refreshSap fills in the bounds, flags and
            // layer before the entry is sorted or swept.
            m_sap.push_back(SapEntry{0, 0, 0, 0, 0, 0, slot, 0, 1, ~0u});
            p.inSap = true;
            ++m_addedSinceSort;
        } else if (!inSap && p.inSap) {
            m_needsCompaction = true;
        }
    }
    m_stats.colliders = live;
}

void PhysicsSystem::refreshSap() {
    // Must come before the loop below, which reads the bounds through the collider pointer and
    // would meet null for a removed one.
    if (m_needsCompaction) {
        std::erase_if(m_sap, [&](const SapEntry& e) {
            Proxy& p = m_proxies[e.proxy];
            const bool out = !p.collider || (!p.body && !p.moving);
            if (out) p.inSap = false;
            return out;
        });
        m_needsCompaction = false;
    }
    for (auto& e : m_sap) {
        const Proxy& p = m_proxies[e.proxy];
        const Bounds& b = p.collider->m_bounds;
        e.minX = b.min.x;
        e.maxX = b.max.x;
        e.minY = b.min.y;
        e.maxY = b.max.y;
        e.minZ = b.min.z;
        e.maxZ = b.max.z;
        e.flags = (p.valid ? kValid : 0) | (p.body ? kBody : 0);
        e.layerBit = 1u << p.layer;
        e.meets = m_layerMasks[p.layer];
    }
}

int PhysicsSystem::laneOf(float x) const {
    const float l = (x - m_laneX0) / m_laneWidth;
    // Both ends are clamped before the cast, since converting a float outside the range of int is
    // undefined. With lanes from x 0, width 2 and 5 lanes, 3.5 falls in lane 1, -4 in lane 0 and
    // 20 in lane 4.
    if (!(l >= 0)) return 0; // also NaN
    if (l >= static_cast<float>(m_laneCount - 1)) return m_laneCount - 1;
    return static_cast<int>(l);
}

void PhysicsSystem::rebuildStatics() {
    m_staticsDirty = false;
    // Keep the order of the last build (it changes little) and re-sort it.
    std::erase_if(m_staticOrder, [&](uint32_t slot) {
        Proxy& p = m_proxies[slot];
        const bool out = !p.collider || p.body || !p.valid || p.moving;
        if (out) p.inStatics = false;
        return out;
    });
    for (uint32_t slot = 0; slot < m_proxies.size(); ++slot) {
        Proxy& p = m_proxies[slot];
        if (p.collider && !p.body && p.valid && !p.moving && !p.inStatics) {
            p.inStatics = true;
            m_staticOrder.push_back(slot);
        }
    }
    auto less = [&](uint32_t x, uint32_t y) {
        const float a = m_proxies[x].collider->m_bounds.min.z, b = m_proxies[y].collider->m_bounds.min.z;
        // Equal z falls back to the slot number, so the order does not depend on what it was
        // before.
        return a < b || (a == b && x < y);
    };
    // Insertion sort, cheap because the kept part is still almost in order from the last build.
    for (size_t i = 1; i < m_staticOrder.size(); ++i) {
        const uint32_t e = m_staticOrder[i];
        size_t j = i;
        while (j > 0 && less(e, m_staticOrder[j - 1])) {
            m_staticOrder[j] = m_staticOrder[j - 1];
            --j;
        }
        m_staticOrder[j] = e;
    }

    // With no static colliders the count stays 0, and sweep skips the lanes altogether.
    m_laneCount = 0;
    m_lanes.clear();
    if (m_staticOrder.empty()) return;
    // Lanes about as wide as a static collider, at most kMaxLanes of them.
    constexpr int kMaxLanes = 64;
    const Bounds& first = m_proxies[m_staticOrder[0]].collider->m_bounds;
    float x0 = first.min.x, x1 = first.max.x, widths = 0;
    for (uint32_t slot : m_staticOrder) {
        const Bounds& b = m_proxies[slot].collider->m_bounds;
        x0 = std::min(x0, b.min.x);
        x1 = std::max(x1, b.max.x);
        widths += b.max.x - b.min.x;
    }
    const float span = x1 - x0;
    float width = widths / static_cast<float>(m_staticOrder.size());
    // The average width, but wide enough for 64 lanes to cover the span and never zero, as laneOf
    // divides by it. Three colliders 2 wide over a span of 12 give width 2 and 12 / 2 + 1 = 7
    // lanes.
    width = std::max({width, span / kMaxLanes, 1e-3f});
    m_laneX0 = x0;
    m_laneWidth = width;
    m_laneCount = std::isfinite(span) ? std::clamp(static_cast<int>(span / width) + 1, 1, kMaxLanes) : 1;
    const auto lanes = static_cast<size_t>(m_laneCount);
    m_laneStart.assign(lanes + 1, 0);
    m_laneReach.assign(lanes, 0.0f);
    m_laneCursor.resize(lanes);
    // First pass of a counting sort. A collider is counted in every lane it spans, one place
    // further on, so that the running sum turns counts into starts: 2, 0 and 3 entries give 0, 2,
    // 2, 5.
    for (uint32_t slot : m_staticOrder) {
        const Bounds& b = m_proxies[slot].collider->m_bounds;
        for (int l = laneOf(b.min.x), hi = laneOf(b.max.x); l <= hi; ++l) ++m_laneStart[static_cast<size_t>(l) + 1];
    }
    for (size_t l = 0; l < lanes; ++l) m_laneStart[l + 1] += m_laneStart[l];
    m_lanes.resize(m_laneStart[lanes]);
    std::vector<uint32_t>& fill = m_laneCursor; // reused: the next free place of each lane
    std::copy(m_laneStart.begin(), m_laneStart.end() - 1, fill.begin());
    // Second pass, in order of min z, so each lane comes out sorted by min z without a sort of its
    // own.
    for (uint32_t slot : m_staticOrder) {
        const Bounds& b = m_proxies[slot].collider->m_bounds;
        const int lo = laneOf(b.min.x);
        const uint8_t layer = m_proxies[slot].layer;
        // The flags field receives the collider's first lane, by which the sweep tests a pair only
        // once.
        const SapEntry e{b.min.z,      b.max.z, b.min.x, b.max.x, b.min.y, b.max.y, slot, static_cast<uint32_t>(lo),
                         1u << layer, m_layerMasks[layer]};
        for (int l = lo, hi = laneOf(b.max.x); l <= hi; ++l) {
            m_lanes[fill[static_cast<size_t>(l)]++] = e;
            // The greatest z extent in the lane tells the sweep how far before a body's min z a
            // collider may start and still touch it.
            m_laneReach[static_cast<size_t>(l)] = std::max(m_laneReach[static_cast<size_t>(l)], b.max.z - b.min.z);
        }
    }
}

void PhysicsSystem::sortSap() {
    auto less = [](const SapEntry& x, const SapEntry& y) {
        // The slot breaks ties, so both sorts below give the same order and the choice between
        // them affects speed only.
        return x.minZ < y.minZ || (x.minZ == y.minZ && x.proxy < y.proxy);
    };
    // Many newcomers at the end would make insertion sort quadratic. 100 new among 500 entries
    // take the full sort (800 > 500); 100 among 1000 do not.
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
    // Ordering the slots gives a pair one key whichever way round it comes. Slots 5 and 3 become p
    // = 3 and q = 5. Two different slots leave q at 1 or more, so a key is never 0, the mark of an
    // empty place.
    if (p > q) std::swap(p, q);
    // Slots below 2^31; the kind is part of the key, so switching isTrigger
    // during an overlap starts an overlap of the other kind.
    return (static_cast<uint64_t>(p) << 33) | (static_cast<uint64_t>(q) << 1) | (trigger ? 1u : 0u);
}

bool PhysicsSystem::tableInsert(std::vector<uint64_t>& table, size_t& count, uint64_t key) {
    // Kept at most half full so that probes stay short and end at an empty place: 1024 places take
    // 512 keys, and the next insertion doubles the table.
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
        // False means the pair was already recorded in this step, and the caller then makes no
        // second contact.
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
    // The two tables swap roles each step: the current one becomes the reference, and the older
    // one is emptied and filled again.
    const int prev = m_current;
    const int cur = 1 - m_current;
    std::fill(m_pairs[cur].begin(), m_pairs[cur].end(), 0);
    m_pairCount[cur] = 0;
    m_contacts.clear();
    size_t candidates = 0, narrow = 0;
    auto test = [&](const SapEntry& e, const SapEntry& f) {
        // One direction is enough, because setLayersMeet keeps the masks symmetric.
        if (!(e.meets & f.layerBit)) return;
        ++candidates;
        // Not short-circuited: one well-predicted branch instead of four random ones.
        const bool apart = (f.maxX < e.minX) | (f.minX > e.maxX) | (f.maxY < e.minY) | (f.minY > e.maxY);
        if (apart) return;
        const Proxy& A = m_proxies[e.proxy];
        const Proxy& B = m_proxies[f.proxy];
        if (A.body && A.body == B.body) return; // parts of one body never touch each other
        ++narrow;
        // Reads the cached shapes directly: refreshProxies has brought them up to date in this
        // step, and nothing has moved since.
        if (!WorldShape::overlap(A.collider->m_shape, B.collider->m_shape)) return;
        const bool trigger = A.trigger || B.trigger;
        const uint64_t key = pairKey(e.proxy, f.proxy, trigger);
        // The pair is recorded before the look at the last step, so a lasting overlap stays known
        // and is reported only at its start.
        if (!tableInsert(m_pairs[cur], m_pairCount[cur], key)) return;
        if (tableContains(m_pairs[prev], key)) return;
        // The collider registered earlier goes first, which fixes the order of the two handlers
        // whatever slots the pair has.
        const bool aFirst = A.serial < B.serial;
        const Proxy& lo = aFirst ? A : B;
        const Proxy& hi = aFirst ? B : A;
        // Held through Ref because a handler may destroy either collider before this contact's
        // turn comes.
        m_contacts.push_back(Contact{lo.serial, hi.serial, Ref<Collider>(lo.collider), Ref<Collider>(hi.collider), trigger});
    };
    sweepBodies(test);
    const SapEntry* sap = m_sap.data();
    const size_t n = m_sap.size();
    // Bodies against static colliders: in each lane a body spans, from the
    // first static collider that can still reach it. The bodies come in
    // order of minZ, so each lane's start only moves forward. A pair sharing
    // several lanes is tested in the first of them.
    if (m_laneCount > 0) {
        const SapEntry* lanes = m_lanes.data();
        const float x1 = m_laneX0 + m_laneWidth * static_cast<float>(m_laneCount);
        std::copy(m_laneStart.begin(), m_laneStart.end() - 1, m_laneCursor.begin());
        for (size_t i = 0; i < n; ++i) {
            const SapEntry& e = sap[i];
            // Only valid bodies go on. Moving statics are skipped, as static colliders do not meet
            // each other, and so are bodies wholly beside the lanes.
            if ((e.flags & (kValid | kBody)) != (kValid | kBody) || e.maxX < m_laneX0 || e.minX > x1) continue;
            const int lo = laneOf(e.minX), hi = laneOf(e.maxX);
            for (int l = lo; l <= hi; ++l) {
                const auto lane = static_cast<size_t>(l);
                const uint32_t end = m_laneStart[lane + 1];
                // Anything starting before this point ends before the body begins, as no collider
                // in the lane is longer than its reach. With min z 10 and reach 4, entries
                // starting below 6 are passed for good.
                const float from = e.minZ - m_laneReach[lane];
                uint32_t k = m_laneCursor[lane];
                while (k < end && lanes[k].minZ < from) ++k;
                m_laneCursor[lane] = k;
                // Walks on with a copy of the cursor, since the next body may need the same
                // colliders again.
                for (; k < end && lanes[k].minZ <= e.maxZ; ++k) {
                    const SapEntry& f = lanes[k];
                    // The first lane two ranges share is the larger of their first lanes. A body
                    // in lanes 2 to 5 and a static in 4 to 6 share 4 and 5, and are tested in 4
                    // only.
                    if (f.maxZ < e.minZ || std::max(lo, static_cast<int>(f.flags)) != l) continue;
                    test(e, f);
                }
            }
        }
    }
    // From here on the table just filled is the one wereOverlapping reads, so handlers already see
    // this step's pairs.
    m_current = cur;
    m_stats.candidatePairs = candidates;
    m_stats.narrowTests = narrow;
    m_stats.overlaps = m_pairCount[cur];
    m_stats.contacts = m_contacts.size();
}

// Bodies against bodies and against static colliders on the move: along z.
// Two static colliders never meet. When some of the layers present do not
// meet (bullets and bullets), each group of a layer is swept against the
// groups it meets only, so a thousand bullets in one clump cost no pairs.
template <class Test>
void PhysicsSystem::sweepBodies(Test& test) {
    // Checks the second entry only; the loops have already passed over an invalid first one.
    auto meet = [](const SapEntry& e, const SapEntry& f) {
        return (f.flags & kValid) && ((e.flags | f.flags) & kBody);
    };
    auto self = [&](const SapEntry* list, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const SapEntry& e = list[i];
            if (!(e.flags & kValid)) continue;
            // The list is sorted by min z, so the first entry starting beyond e's end rules out
            // all that follow. Looking only ahead tests each pair once.
            for (size_t j = i + 1; j < n && list[j].minZ <= e.maxZ; ++j)
                if (meet(e, list[j])) test(e, list[j]);
        }
    };
    uint32_t present = 0;
    for (const SapEntry& e : m_sap) present |= e.layerBit;
    bool allMeet = true;
    // Clearing the lowest set bit each time visits just the layers present. If each of them meets
    // all the others and itself, one sweep over the whole list does.
    for (uint32_t rest = present; rest && allMeet; rest &= rest - 1)
        allMeet = (m_layerMasks[std::countr_zero(rest)] & present) == present;
    if (allMeet) {
        self(m_sap.data(), m_sap.size());
        return;
    }
    // Grouped by layer, each group still in the order of minZ.
    std::fill(m_layerStart.begin(), m_layerStart.end(), 0);
    // Counting sort by layer. It is stable, so the z order from sortSap carries over into each
    // group.
    for (const SapEntry& e : m_sap) ++m_layerStart[static_cast<size_t>(std::countr_zero(e.layerBit)) + 1];
    for (size_t l = 0; l < kLayers; ++l) m_layerStart[l + 1] += m_layerStart[l];
    m_byLayer.resize(m_sap.size());
    uint32_t fill[kLayers];
    std::copy(m_layerStart.begin(), m_layerStart.end() - 1, fill);
    for (const SapEntry& e : m_sap) m_byLayer[fill[std::countr_zero(e.layerBit)]++] = e;
    auto less = [](const SapEntry& x, const SapEntry& y) {
        return x.minZ < y.minZ || (x.minZ == y.minZ && x.proxy < y.proxy);
    };
    const SapEntry* all = m_byLayer.data();
    for (uint32_t as = present; as; as &= as - 1) {
        const auto a = static_cast<size_t>(std::countr_zero(as));
        const SapEntry* A = all + m_layerStart[a];
        const size_t nA = m_layerStart[a + 1] - m_layerStart[a];
        if (m_layerMasks[a] & (1u << a)) self(A, nA);
        // The other groups it meets, each pair of groups once: merged in
        // order of minZ, each entry meets the later entries of the other group.
        for (uint32_t bs = present & m_layerMasks[a] & ~((2u << a) - 1); bs; bs &= bs - 1) {
            const auto b = static_cast<size_t>(std::countr_zero(bs));
            const SapEntry* B = all + m_layerStart[b];
            const size_t nB = m_layerStart[b + 1] - m_layerStart[b];
            size_t ia = 0, ib = 0;
            // Once either group is used up the loop may end: its entries have already been tested
            // against everything that starts later in the other.
            while (ia < nA && ib < nB) {
                const bool fromA = less(A[ia], B[ib]);
                const SapEntry& e = fromA ? A[ia++] : B[ib++];
                if (!(e.flags & kValid)) continue;
                const SapEntry* other = fromA ? B : A;
                // The other group's index stands at its first entry not yet taken, so earlier
                // ones, which have met e in their own turn, are not tested again.
                for (size_t k = fromA ? ib : ia, n = fromA ? nB : nA; k < n && other[k].minZ <= e.maxZ; ++k)
                    if (meet(e, other[k])) test(e, other[k]);
            }
        }
    }
}

bool PhysicsSystem::takesPart(const Collider& c) const {
    return c.m_system == this && c.isActiveAndEnabled() && !pendingInChain(c.gameObject());
}

void PhysicsSystem::deliver() {
    if (m_contacts.empty()) return;
    // Sorted by serials, the calls do not depend on slots, lanes or layer grouping.
    std::sort(m_contacts.begin(), m_contacts.end(), [](const Contact& x, const Contact& y) {
        return x.first < y.first || (x.first == y.first && x.second < y.second);
    });
    // Blocks a nested step, which would clear and refill m_contacts while this loop is reading it.
    m_delivering = true;
    for (size_t k = 0; k < m_contacts.size(); ++k) {
        const Contact& c = m_contacts[k];
        Collider* a = c.a.get();
        Collider* b = c.b.get();
        // Handlers of earlier contacts may have destroyed, disabled or marked either side, so this
        // is checked anew for each contact.
        if (!a || !b || !takesPart(*a) || !takesPart(*b)) continue;
        deliverTo(*a, c.b, c.trigger);
        // The first side's handler may have switched the second side off.
        if ((b = c.b.get()) && takesPart(*b)) deliverTo(*b, c.a, c.trigger);
    }
    m_delivering = false;
}

void PhysicsSystem::deliverTo(Collider& self, const Ref<Collider>& other, bool trigger) {
    GameObject& o = self.gameObject();
    // A handler may destroy the object whose components are being walked. The loop tests this
    // reference before touching the list again, and reads the size afresh because the list may
    // change too.
    const Ref<GameObject> alive(&o);
    for (size_t i = 0; alive && i < o.components().size(); ++i) {
        Component* comp = o.components()[i].get();
        if (!comp->enabled() || !comp->isAwake()) continue;
        // Fetched again for each component, as the previous handler may have destroyed the other
        // collider.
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
        // worldShape rebuilds a stale shape, so a collider moved since the last step is found at
        // its new place.
        if (test(c->worldShape())) found.emplace_back(p.serial, c);
    }
    // Results come in registration order, not in slot order, which changes as slots are reused.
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
        // The box check comes first, so the ray is cast only at shapes whose bounds cover the
        // point.
        if (point.x < b.min.x || point.x > b.max.x || point.y < b.min.y || point.y > b.max.y) return false;
        float t;
        Vec3 n;
        // Casts along z through the whole shape, starting one unit before it and ending one after.
        // Bounds from z -2 to 3 give an origin at -3 and a length of 7, ending at 4.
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
    // Written as negations so that NaN is refused as well as a zero direction or a negative
    // distance.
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
        // Keeps the nearest hit. At equal distance the collider registered earlier wins, so the
        // result does not depend on slots. On a miss, hit is left as it was.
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
    // The kind is part of the key, so both are looked up. This tells of the last sweep, not of
    // poses changed since.
    return tableContains(table, pairKey(a.m_proxy, b.m_proxy, false)) ||
           tableContains(table, pairKey(a.m_proxy, b.m_proxy, true));
}

} // namespace engine
