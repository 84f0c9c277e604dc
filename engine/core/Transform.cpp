/*
 * Derives world poses from chains of local poses and edits the hierarchy that owns the game
 * objects. World reads go through caches stamped with one global pose counter, and a write that
 * changes a local value raises that counter. Chains end at a hidden scene root, whose own pose
 * takes no part. Moving an object passes its ownership between child lists, can restore its world
 * pose, and ends by letting the world update its activity.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Climbs while the stamps are no newer than `at`; reaching the top means the cache still holds. A
// cache built at counter 7 survives an unrelated object being stamped 8, but not this transform or
// an ancestor being stamped 8.
bool Transform::chainSince(uint64_t at) const {
    // Zero marks a cache never filled; real stamps start at 1.
    if (at == 0) return false;
    const Transform* t = this;
    while (t && !t->m_isSceneRoot && t->m_poseStamp <= at) t = t->m_parent;
    return !t || t->m_isSceneRoot;
}

const Mat4& Transform::worldMatrix() const {
    if (chainSince(m_worldAt)) return m_world;
    // Computed in the same order every time, so what is kept has the same bits.
    Mat4 m = localMatrix();
    for (const Transform* p = m_parent; p && !p->m_isSceneRoot; p = p->m_parent) m = p->localMatrix() * m;
    m_world = m;
    // The counter's present value covers every stamp in the chain, since each was drawn from it
    // earlier.
    m_worldAt = s_poseCounter;
    return m_world;
}

const Mat4& Transform::worldInverse() const {
    const Mat4& m = worldMatrix();
    // The inverse is tied to the stamp of the matrix it came from, so it is computed on demand and
    // once per rebuilt matrix.
    if (m_worldInverseAt != m_worldAt) {
        m_worldInverse = glm::inverse(m);
        m_worldInverseAt = m_worldAt;
    }
    return m_worldInverse;
}

Mat4 Transform::localToWorldMatrix() const { return worldMatrix(); }

Vec3 Transform::position() const {
    if (!m_parent || m_parent->m_isSceneRoot) return m_localPosition;
    return Vec3(m_parent->worldMatrix() * Vec4(m_localPosition, 1.0f));
}

void Transform::setPosition(const Vec3& p) {
    if (!m_parent || m_parent->m_isSceneRoot) {
        setLocal(m_localPosition, p);
        return;
    }
    setLocal(m_localPosition, Vec3(m_parent->worldInverse() * Vec4(p, 1.0f)));
}

Quat Transform::rotation() const {
    if (chainSince(m_worldRotationAt)) return m_worldRotation;
    Quat q = m_localRotation;
    for (const Transform* p = m_parent; p && !p->m_isSceneRoot; p = p->m_parent) q = p->m_localRotation * q;
    m_worldRotation = q;
    m_worldRotationAt = s_poseCounter;
    return q;
}

void Transform::setRotation(const Quat& q) {
    const Transform* p = parent();
    // Solves parent * local = q for the local rotation.
    setLocal(m_localRotation, glm::normalize(p ? glm::inverse(p->rotation()) * q : q));
}

Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (const Transform* p = m_parent; p && !p->m_isSceneRoot; p = p->m_parent) s *= p->m_localScale;
    return s;
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldInverse() * Vec4(world, 1.0f));
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - position();
    // A target at this very position gives no direction, so the rotation stays. The bound is on
    // the squared length.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const Vec3 f = glm::normalize(dir);
    Vec3 r = glm::cross(up, f);
    // When `up` runs along the view direction the cross product vanishes and the z axis stands in.
    // Looking straight up with the default `up` gives r = (-1, 0, 0).
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: where x, y and z point
    setRotation(glm::quat_cast(m));
}

Transform* Transform::child(size_t index) const {
    return index < m_children.size() ? &m_children[index]->transform() : nullptr;
}

// Follows the first child of each name and does not go back: if two children are called "Arm" and
// only the second has a "Hand", "Arm/Hand" gives null. An empty path gives this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& c : at->m_children)
            if (c->name() == part) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

int Transform::siblingIndex() const {
    if (!m_parent) return 0;
    auto& sibs = m_parent->m_children;
    for (size_t i = 0; i < sibs.size(); ++i)
        if (sibs[i].get() == m_owner) return static_cast<int>(i);
    return 0;
}

void Transform::setSiblingIndex(int index) {
    if (!m_parent) return;
    auto& sibs = m_parent->m_children;
    const int from = siblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(sibs.size()) - 1);
    if (from == to) return;
    auto moving = std::move(sibs[from]);
    // `to` counts places after the removal: moving a to 2 in [a, b, c, d] gives [b, c, a, d].
    sibs.erase(sibs.begin() + from);
    sibs.insert(sibs.begin() + to, std::move(moving));
    ++s_structureCounter;
}

// A transform counts as its own child here, which is how setParent also refuses to put an object
// under itself.
bool Transform::isChildOf(const Transform* ancestor) const {
    for (const Transform* p = this; p; p = p->m_parent)
        if (p == ancestor) return true;
    return false;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    if (m_isSceneRoot) return;
    if (newParent && newParent->isChildOf(this)) {
        Log::error("cannot move " + m_owner->path() + " under its own descendant " + newParent->gameObject().path());
        return;
    }
    // A null parent makes this a root of the scene it already lives in.
    Transform* target = newParent;
    if (!target) {
        target = m_parent;
        while (target && !target->m_isSceneRoot) target = target->m_parent;
    }
    if (!target || target == m_parent) return;
    // Read before the move, since afterwards the same calls would follow the new parent.
    const Mat4 world = localToWorldMatrix();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    std::unique_ptr<GameObject> self;
    if (m_parent) {
        auto& sibs = m_parent->m_children;
        auto it = std::find_if(sibs.begin(), sibs.end(), [&](auto& p) { return p.get() == m_owner; });
        // This pointer alone keeps the object alive between the two child lists.
        self = std::move(*it);
        sibs.erase(it);
    }
    m_parent = target;
    reparented();
    target->m_children.push_back(std::move(self));

    if (keepWorldPose) keepWorldMatrix(world, worldRot, worldScale);
    // Comes last because it can run awake, onEnable or onDisable, which then see the final place
    // and pose.
    m_owner->world().objectAttached(m_owner);
}

// Sets the local pose so the world matrix becomes `world` under the current
// parent. Splitting rotation and scale separately is exact while scales are
// uniform; when that split misses (non-uniform scales turned against each
// other) the local matrix itself is decomposed.
void Transform::keepWorldMatrix(const Mat4& world, const Quat& worldRot, const Vec3& worldScale) {
    const Transform* p = parent();
    const Mat4 parentWorld = p ? p->localToWorldMatrix() : Mat4(1.0f);
    const Mat4 local = p ? glm::inverse(parentWorld) * world : world;
    m_localPosition = Vec3(local[3]);
    m_localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * worldRot : worldRot);
    const Vec3 ps = p ? p->lossyScale() : Vec3(1.0f);
    // A parent scale near zero cannot be divided out, so the world scale is kept: 6 under 2 gives
    // 3, 6 under 0 stays 6.
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-20f ? a : a / b; };
    const Vec3 oldScale = m_localScale;
    m_localScale = Vec3(safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z));
    touch();

    const Mat4 got = parentWorld * localMatrix();
    float largest = 0, err = 0;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            largest = std::max(largest, std::fabs(world[c][r]));
            err = std::max(err, std::fabs(got[c][r] - world[c][r]));
        }
    // The tolerance is relative: with a largest entry of 100, an error up to 0.001 passes.
    if (err <= 1e-5f * std::max(largest, 1e-6f)) return;

    Vec3 axes[3] = {Vec3(local[0]), Vec3(local[1]), Vec3(local[2])};
    Vec3 scale(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]));
    if (scale.x < 1e-12f || scale.y < 1e-12f || scale.z < 1e-12f) return; // flattened: keep the simple split
    // A negative determinant means mirroring, which no rotation can express. Negating one scale
    // and its axis together leaves their product unchanged and makes the axes right-handed.
    if (glm::dot(glm::cross(axes[0], axes[1]), axes[2]) < 0) {
        // Mirrored: put the flip on an axis that was already negative.
        int flip = 0;
        for (int i = 0; i < 3; ++i)
            if (oldScale[i] < 0) {
                flip = i;
                break;
            }
        scale[flip] = -scale[flip];
        axes[flip] = -axes[flip];
    }
    // Gram-Schmidt, so a sheared matrix still gives a proper rotation.
    const Vec3 x = glm::normalize(axes[0]);
    const Vec3 y = glm::normalize(axes[1] - glm::dot(axes[1], x) * x);
    const Vec3 z = glm::cross(x, y);
    m_localRotation = glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
    // No second touch() is needed: since the stamp above only the parent's world pose was read, so
    // no cache holds the simple split.
    m_localScale = scale;
}

// Takes children from the back, so A, B, C join the scene's roots as C, B, A, each keeping its
// world pose.
void Transform::detachChildren() {
    while (!m_children.empty()) m_children.back()->transform().setParent(nullptr, true);
}

} // namespace engine
