/*
 * Runs the enemy castle from spawning to victory. start claims the instance and fills posSpawn
 * from the level's row; setUpEnemyBattle later sends those children to their slots; update reads
 * an empty posSpawn as the defenders' defeat. Separately, gateReached starts the timed win
 * sequence, and a loss in battle makes the defenders celebrate. The children of posSpawn are the
 * shared record of who is left, so a defender that dies has to leave that parent.
 */
#include "game/siege/castleManager.h"

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "game/combat/bossManager.h"
#include "game/combat/enemyCastle.h"
#include "game/core/SoundManager.h"
#include "game/run/GameManager.h"
#include "game/run/RunEvents.h"
#include "game/siege/infoEnemyCastle.h"

void castleManager::describe(engine::TypeBuilder<castleManager>& t) {
    t.field("allyAnchor", &castleManager::allyAnchor)
        .field("enemyAnchor", &castleManager::enemyAnchor)
        .field("posSpawn", &castleManager::posSpawn)
        .field("posStartBattle", &castleManager::posStartBattle)
        .field("distanceX", &castleManager::distanceX)
        .field("distanceZ", &castleManager::distanceZ)
        .field("fxWinning", &castleManager::fxWinning)
        .field("gate", &castleManager::gate)
        .field("fxGate", &castleManager::fxGate);
    t.op("setUpEnemyBattle", &castleManager::setUpEnemyBattle);
}

void castleManager::awake() {
    // The sequence runs on the castle: it hides the gate, and a hidden
    // object's sequences stop, so run on the gate it would end there.
    engine::listenAsHolder(runEvents::gateReached, instance, this,
                           [](castleManager& c) { c.startCoroutine(c.winCastle()); });
    // Only a loss in the battle starts the dance; the WonAtCastle that winCastle itself sends
    // through this event is ignored here.
    engine::listenAsHolder(runEvents::runEnded, instance, this, [](castleManager& c, runEnd how) {
        if (how == runEnd::LostInBattle && !c.actionEnemyDance.empty()) c.actionEnemyDance.invoke();
    });
}

void castleManager::onDestroy() {
    runEvents::gateReached.removeOwner(this);
    runEvents::runEnded.removeOwner(this);
}

void castleManager::start() {
    engine::claimInstance(instance, this);
    loadEnemy();
}

void castleManager::update() {
    engine::GameObject* spawn = posSpawn.get();
    // Checked every frame, so once the last child is gone isPlayerWin is set again on each update.
    if (!spawn || spawn->transform().childCount() > 0) return;
    if (GameManager* run = GameManager::instancerManager.get()) run->isPlayerWin = true;
}

void castleManager::loadEnemy() {
    infoEnemyCastle* table = infoEnemyCastle::instance.get();
    engine::GameObject* spawn = posSpawn.get();
    if (!table || !spawn) return;
    const dataEnemyCastle* row = table->currentRow();
    if (!row) return;
    GameManager* run = GameManager::instancerManager.get();
    auto& content = world().system<engine::Content>();
    const engine::PrefabName& prefab = table->templateOf(row->boss);
    for (int i = 0; i < row->countEnemy; ++i) {
        // Tells the run which opponent it faces; the battle picks its hit points and losses by
        // this value. It is set inside the loop, so a row with countEnemy 0 leaves it unchanged.
        if (run) run->typeBoss = row->boss;
        engine::GameObject* o = content.instantiate(prefab, &spawn->transform());
        // Only ordinary defenders are shifted; a boss stays where its prefab puts it under the
        // spawn.
        if (!o || row->boss != typeBoss::Enemy) continue;
        // Even i goes 2 to the left and odd i 2 to the right, so with three defenders 0 and 2
        // share a spot until setUpEnemyBattle spreads them.
        const engine::Vec3 at = spawn->transform().position() + engine::Vec3(i % 2 == 1 ? 2.0f : -2.0f, 0, 0);
        o->transform().setPosition(at);
    }
}

engine::Vec3 castleManager::formationSlot(int i, const engine::Vec3& anchor, float y, float dx, float dz,
                                          int& indexRatio, int& indexZ, int& indexX) {
    // Needs i to run 0, 1, 2 and on without gaps, as the counters advance once per call. With
    // anchor.x 0 and dx 1.5, members 0 to 6 get x 0, -1.5, 1.5, -3, 3, -4.5, 4.5; member 7 starts
    // again at 0, one dz further back.
    if (i > 0 && i % 7 == 0) {
        ++indexZ;
        indexX = 0;
        indexRatio = 0;
    }
    const float z = anchor.z - dz * static_cast<float>(indexZ);
    engine::Vec3 slot;
    if (indexRatio == 0) {
        slot = engine::Vec3(anchor.x, y, z);
        ++indexX;
    } else if (indexRatio % 2 == 1) {
        slot = engine::Vec3(anchor.x - dx * static_cast<float>(indexX), y, z);
    } else {
        slot = engine::Vec3(anchor.x + dx * static_cast<float>(indexX), y, z);
        // Moves outward only after the right-hand slot, so a left and right pair share the same
        // distance from the centre.
        ++indexX;
    }
    ++indexRatio;
    return slot;
}

void castleManager::setUpEnemyBattle() {
    engine::GameObject* spawn = posSpawn.get();
    engine::GameObject* anchor = enemyAnchor.get();
    if (!spawn || !anchor) return;
    const engine::Vec3 a = anchor->transform().position();
    const infoEnemyCastle* table = infoEnemyCastle::instance.get();
    const dataEnemyCastle* row = table ? table->currentRow() : nullptr;
    const bool bossLevel = row && row->boss != typeBoss::Enemy;
    const size_t n = spawn->transform().childCount();
    for (size_t i = 0; i < n; ++i) {
        engine::GameObject& member = spawn->transform().child(i)->gameObject();
        member.setActive(true);
        // The counters are members and carry on from the last call, so calling this a second time
        // would continue the formation instead of starting at the centre. A child with neither
        // component below still uses up a slot.
        posBattle = formationSlot(static_cast<int>(i), a, member.transform().position().y, distanceX, distanceZ,
                                  indexRatio, indexZ, indexX);
        if (bossLevel) {
            if (auto* boss = member.getComponent<bossManager>()) boss->moveSetUpBattle(posBattle);
        } else if (auto* defender = member.getComponent<enemyCastle>()) {
            defender->moveSetUpBattle(posBattle);
        }
    }
}

// A missing effect, gate or sound is skipped but the waits are not, so runEnded comes 2 + 1 + 1 =
// 4 s after the start either way.
engine::Routine castleManager::winCastle() {
    co_await engine::waitSeconds(2.0);
    if (auto* fx = fxWinning.get())
        for (size_t i = 0; i < fx->transform().childCount(); ++i) fx->transform().child(i)->gameObject().setActive(true);
    if (auto* dust = fxGate.get()) dust->play();
    if (auto* g = gate.get()) g->setActive(false);
    if (SoundManager* sound = SoundManager::instance.get())
        sound->runSound(typeAudioSource::audioSourceCastle, typeAudioClip::audiClipGate);
    co_await engine::waitSeconds(1.0);
    if (SoundManager* sound = SoundManager::instance.get()) {
        sound->runSound(typeAudioSource::audioSourceCastle, typeAudioClip::audioClipPhaoHoa);
        sound->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipWin);
    }
    co_await engine::waitSeconds(1.0);
    runEvents::runEnded.invoke(runEnd::WonAtCastle); // the camera pulls back, the crowd dances
    if (GameManager* run = GameManager::instancerManager.get()) run->showHideWinLose(true);
}
