#pragma once

namespace engine {
class PhysicsSystem;
}

// The layers of the objects that collide, as content files write them
// ("layer": 8 on the object that carries the collider). Objects that name no
// layer are on Default.
namespace CollisionLayer {
constexpr int Default = 0;
constexpr int Character = 8; // crowd members, allies, enemies and bosses
constexpr int Gate = 9;      // the castle's gate, which the crowd's shots break
constexpr int Chest = 10;    // the gold chest, opened by shots
constexpr int Bullet = 11;   // every shot, the crowd's and the enemies'
} // namespace CollisionLayer

// Which layers meet: a shot meets characters, the gate and chests only; two
// shots never do (a clump of bullets cost more than the rest of the step).
// Every other pair of layers meets.
void setCollisionLayers(engine::PhysicsSystem& physics);
