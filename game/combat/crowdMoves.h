#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/CapsuleCollider.h"

class enemyManager;

// What the player character and a joined ally do alike: run and lean with
// the steering, jump, walk into a duel, pick a castle target, advance on
// the gate.
struct crowdMoves {
    // Per frame; nothing without a run, in battle or once out of the crowd.
    static void runAnimation(engine::Animator* ani, bool isDied);
    // World y to 7 in 0.4 s, back to 0 in 0.5 s (InSine).
    static void jump(engine::Transform& t, engine::Animator* ani);
    // Leaves the crowd for the dead holder and walks up to the enemy; the
    // caller has disabled the body and started the enemy's step.
    static void moveToEnemy(engine::Component& self, engine::CapsuleCollider* capsule, engine::Animator* ani,
                            const engine::Vec3& posEnemy, float distanceEnemyMove, float distanceWithEnemy,
                            engine::GameObject* enemy, void (*die)(engine::Component&));
    // Walks to the battle slot over GameManager.timeSetUpBattle seconds.
    static void moveSetUpBattle(engine::Component& self, engine::Animator* ani, const engine::Vec3& posBattle,
                                void (*arrived)(engine::Component&));
    // Chooses a castle defender, the boss or the gold chest and shoots at it;
    // "resetState" when nothing is left.
    static void battleCastle(engine::Component& self, engine::Animator* ani, engine::GameObject* shooting,
                             int& indexEnemy);
    // Walks forward by the gap between the battle lines, then shoots the gate.
    static void destroyCastle(engine::Component& self, engine::Animator* ani, engine::GameObject* shooting);
    // The object a combatant's gun hangs on (enemies aim there): the object
    // carrying its eventShooting, else the object itself.
    static engine::GameObject* shootingOf(engine::GameObject* character);
    // Gun aimed and body turned toward `target` (ground plane).
    static void aim(engine::Component& self, engine::GameObject* shooting, engine::GameObject* target);
};
