#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Pose and place in the hierarchy of one game object. Children are owned
// here, in order; world values are derived from the parents on demand.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_owner; }

    // Local pose, relative to the parent.
    const Vec3& localPosition() const { return m_localPosition; }
    void setLocalPosition(const Vec3& p) { setLocal(m_localPosition, p); }
    const Quat& localRotation() const { return m_localRotation; }
    void setLocalRotation(const Quat& q) { setLocal(m_localRotation, glm::normalize(q)); }
    Vec3 localEulerAngles() const { return eulerFromQuat(m_localRotation); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocal(m_localRotation, quatFromEuler(degrees)); }
    const Vec3& localScale() const { return m_localScale; }
    void setLocalScale(const Vec3& s) { setLocal(m_localScale, s); }

    // World pose.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    Vec3 lossyScale() const;

    Mat4 localMatrix() const { return composeTRS(m_localPosition, m_localRotation, m_localScale); }
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return worldInverse(); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const Vec3& eulerDegrees) { setLocalRotation(m_localRotation * quatFromEuler(eulerDegrees)); }
    void lookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));

    // Hierarchy. The parent is null for a root of a scene.
    Transform* parent() const { return m_parent && !m_parent->m_isSceneRoot ? m_parent : nullptr; }
    // Moves this object under `parent` (null: a root of its current scene).
    // With keepWorldPose the world pose stays as it was.
    void setParent(Transform* parent, bool keepWorldPose = true);
    size_t childCount() const { return m_children.size(); }
    Transform* child(size_t index) const;
    // Child by name, or by a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    bool isChildOf(const Transform* ancestor) const;
    Transform* root() const;
    void detachChildren();

    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }

    // Taken from one counter at every change of the local pose or of the
    // parent, so a cache of a world pose is current while no stamp up the
    // chain is newer than the counter was when it was built. The world is
    // used from the main thread only.
    uint64_t poseStamp() const { return m_poseStamp; }
    static uint64_t poseCounter() { return s_poseCounter; }
    // Counts every change of a parent anywhere.
    static uint64_t parentCounter() { return s_parentCounter; }
    // Counts every change of the hierarchy's shape anywhere: an object made,
    // freed, moved or reordered, a component added or freed.
    static uint64_t structureCounter() { return s_structureCounter; }
    static void structureChanged() { ++s_structureCounter; }

private:
    friend class GameObject;
    friend class World;

    void keepWorldMatrix(const Mat4& world, const Quat& worldRot, const Vec3& worldScale);
    void touch() { m_poseStamp = ++s_poseCounter; }
    // Writing the value a field already holds is no change: caches keyed on
    // the stamps stay valid (UI layout and poses rewrite values every frame).
    template <class V>
    void setLocal(V& field, const V& value) {
        if (field == value) return;
        field = value;
        touch();
    }

    void reparented() {
        ++s_parentCounter;
        ++s_structureCounter;
        touch();
    }

    static inline uint64_t s_poseCounter = 0;
    static inline uint64_t s_parentCounter = 0;
    static inline uint64_t s_structureCounter = 0;

    GameObject* m_owner;
    Transform* m_parent = nullptr; // may be a hidden scene root
    // Set with the owner's flag: read here, parent() needs no visit to the owner.
    bool m_isSceneRoot = false;
    std::vector<std::unique_ptr<GameObject>> m_children;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1.0f};
    uint64_t m_poseStamp = ++s_poseCounter;
    // The world matrix as last computed, and the pose counter then: it holds
    // while no stamp up the chain is newer. Many read one parent's world
    // pose per frame (a crowd's members, the colliders of a prop).
    mutable Mat4 m_world{1.0f};
    mutable uint64_t m_worldAt = 0;
    mutable Mat4 m_worldInverse{1.0f}; // of m_world, while m_worldInverseAt == m_worldAt
    mutable uint64_t m_worldInverseAt = 0;
    mutable Quat m_worldRotation{1, 0, 0, 0};
    mutable uint64_t m_worldRotationAt = 0;

    // Whether nothing up the chain from here changed since `at`.
    bool chainSince(uint64_t at) const;
    const Mat4& worldMatrix() const;
    const Mat4& worldInverse() const;
};

} // namespace engine
