#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsSystem;
template <class T>
class TypeBuilder;

// Marks an object as a mover: a pair of colliders is tested only when at
// least one of them belongs to an enabled body (on its own object or a
// parent). The game moves bodies through their transforms; a body that is
// neither kinematic nor asleep is also carried by its velocity (and gravity
// when asked) after each fixed step. Sleep stops that carrying only: a
// sleeping body still touches and is touched.
class Rigidbody : public Component {
public:
    bool isKinematic = false;
    bool useGravity = false;
    Vec3 velocity{0.0f};

    // Stops the body (velocity to zero) until woken.
    void sleep();
    void wakeUp();
    bool isSleeping() const { return m_sleeping; }
    void setVelocity(const Vec3& v) {
        velocity = v;
        m_sleeping = false;
    }

    static void describe(TypeBuilder<Rigidbody>& t);

    ~Rigidbody() override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* m_system = nullptr;
    bool m_sleeping = false;
};

} // namespace engine
