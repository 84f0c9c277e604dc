/*
 * Reacts once to the first collider tagged Player and then follows one of two paths chosen by
 * isBattleFirst. The approach path starts the mover's walk toward an anchor; the other plays a
 * sound, sets up the formation, starts the battle and switches its own object off.
 */
#include "game/siege/startBattle.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/core/SoundManager.h"
#include "game/run/eventHomVang.h"
#include "game/siege/castleManager.h"
#include "game/siege/eventBattleWithEnemyInCastle.h"
#include "game/siege/moveBattle.h"

void startBattle::describe(engine::TypeBuilder<startBattle>& t) { t.field("isBattleFirst", &startBattle::isBattleFirst); }

void startBattle::onTriggerEnter(engine::Collider& other) {
    if (m_done || !other.gameObject().compareTag("Player")) return;
    m_done = true;
    if (isBattleFirst) {
        if (auto* box = gameObject().getComponent<engine::BoxCollider>()) box->setEnabled(false);
        engine::GameObject* anchor = nullptr;
        // The castle takes precedence: the chest is consulted only when no castle exists, not when
        // the castle's anchor is unset.
        if (castleManager* castle = castleManager::instance.get())
            anchor = castle->allyAnchor.get();
        else if (eventHomVang* chest = eventHomVang::instance.get())
            anchor = chest->allyAnchor.get();
        moveBattle* mover = moveBattle::instance.get();
        if (!anchor || !mover) return;
        // The coroutine is started on this component, and this path disables just the box, leaving
        // the object active.
        startCoroutine(mover->moveToCastle(anchor->transform().position()));
        return;
    }
    if (SoundManager* sound = SoundManager::instance.get())
        sound->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipStartBattleCastle);
    // Places are assigned before the battle starts.
    if (moveBattle* mover = moveBattle::instance.get()) mover->setUpBattle();
    if (eventBattleWithEnemyInCastle* battle = eventBattleWithEnemyInCastle::instacne.get()) battle->startBattle();
    gameObject().setActive(false);
}
