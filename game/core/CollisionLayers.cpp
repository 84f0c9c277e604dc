/*
 * Sets how Bullet meets each layer, itself included; pairs without Bullet are left as they were.
 */
#include "game/core/CollisionLayers.h"

#include "engine/physics/PhysicsSystem.h"

void setCollisionLayers(engine::PhysicsSystem& physics) {
    using namespace CollisionLayer;
    for (int layer = 0; layer < engine::PhysicsSystem::kLayers; ++layer)
        physics.setLayersMeet(Bullet, layer, layer == Character || layer == Gate || layer == Chest);
}
