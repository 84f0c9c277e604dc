#pragma once

namespace engine {

class ComponentRegistry;

// BoxCollider, SphereCollider, CapsuleCollider and Rigidbody, by those names.
void registerPhysicsComponents(ComponentRegistry& registry);

} // namespace engine
