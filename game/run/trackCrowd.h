#pragma once
namespace engine {
class Collider;
class GameObject;
} // namespace engine

// Where the track's contacts reach the crowd members and the effect pool.
// The hazards, traps and pads all go through here, so the way a member dies
// or jumps and where a splash comes from is decided in one place.
class trackCrowd {
public:
    // A pooled effect of the kind (blood splash, smash smoke), still
    // inactive; null when the scene has no pool or no stock of that kind.
    static engine::GameObject* takeBlood();
    static engine::GameObject* takeClouds();

    // The member plays its death (a member is the player or an ally, never both).
    static void died(engine::GameObject& member);
    // The member's jump arc.
    static void jump(engine::GameObject& member);

    // A member killed by a hazard or a trap, after its own sound: it dies,
    // leaves the crowd count at once, the camera re-centres and the collider
    // that touched goes off (no second contact).
    static void killMember(engine::GameObject& member, engine::Collider& touched);
    // Blood at the member's first child (its own position without one).
    static void splashAt(engine::GameObject& member);
    // Smoke at the member, the hazard's `parent` hidden, the smash sound.
    static void smash(engine::GameObject& member, engine::GameObject* hazardParent);
};
