/*
 * Ties the combat components' C++ types to the names that content refers to them by, covering
 * crowd, enemies, guns, projectiles and bosses.
 */
#include "game/combat/CombatModule.h"

#include "game/combat/allyPlayer.h"
#include "game/combat/aniBuaRoiBoss.h"
#include "game/combat/bossManager.h"
#include "game/combat/enemyCastle.h"
#include "game/combat/enemyManager.h"
#include "game/combat/eventBlood.h"
#include "game/combat/eventBulletArrow.h"
#include "game/combat/eventBulletBazoka.h"
#include "game/combat/eventBulletBoom.h"
#include "game/combat/eventBulletBoos.h"
#include "game/combat/eventBulletEnemy.h"
#include "game/combat/eventBulletPlayer.h"
#include "game/combat/eventBulletWitch.h"
#include "game/combat/eventShooting.h"
#include "game/combat/eventShootingBoss.h"
#include "game/combat/playerManager.h"
#include "game/combat/wallEnemy.h"

// Each string is a key that content depends on: a C++ class can be renamed while its string stays,
// but a changed string needs the same change in the content. The shared base bossProjectile has no
// entry, since its protected constructor takes a pool kind and only the concrete projectiles
// supply one.
void CombatModule::registerComponents(engine::ComponentRegistry& r) {
    r.add<playerManager>("playerManager");
    r.add<allyPlayer>("allyPlayer");
    r.add<enemyManager>("enemyManager");
    r.add<wallEnemy>("wallEnemy");
    r.add<eventShooting>("eventShooting");
    r.add<eventBulletPlayer>("eventBulletPlayer");
    r.add<eventBulletEnemy>("eventBulletEnemy");
    r.add<eventBlood>("eventBlood");
    r.add<eventBulletBoos>("eventBulletBoos");
    r.add<eventBulletBazoka>("eventBulletBazoka");
    r.add<eventBulletBoom>("eventBulletBoom");
    r.add<eventBulletWitch>("eventBulletWitch");
    r.add<eventBulletArrow>("eventBulletArrow");
    r.add<enemyCastle>("enemyCastle");
    r.add<bossManager>("bossManager");
    r.add<eventShootingBoss>("eventShootingBoss");
    r.add<aniBuaRoiBoss>("aniBuaRoiBoss");
}
