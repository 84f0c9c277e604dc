/*
 * Stages the castle battle for the crowd in two phases. First a routine slides this object, and
 * with it the crowd, to the battle line; then the setup call places defenders, camera and members
 * in their formation. When the run ends, a listener shifts the camera target once more, by an
 * offset that depends on the ending.
 */
#include "game/siege/moveBattle.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "game/combat/allyPlayer.h"
#include "game/combat/playerManager.h"
#include "game/run/GameManager.h"
#include "game/run/RunEvents.h"
#include "game/siege/castleManager.h"

void moveBattle::describe(engine::TypeBuilder<moveBattle>& t) {
    t.field("parentAlly", &moveBattle::parentAlly)
        .field("targetCameraFollow", &moveBattle::targetCameraFollow)
        .field("poscameraBattle", &moveBattle::poscameraBattle)
        .field("distanceX", &moveBattle::distanceX)
        .field("distanceZ", &moveBattle::distanceZ);
    t.op("setUpBattle", &moveBattle::setUpBattle)
        .op("moveCameraWinLoseBattle", &moveBattle::moveCameraWinLoseBattle)
        .op("moveCameraWinCoin", &moveBattle::moveCameraWinCoin);
}

void moveBattle::awake() {
    engine::listenAsHolder(runEvents::runEnded, instance, this, [](moveBattle& m, runEnd how) {
        // Only the chest ending gets the plain drop; every other ending takes the pull-back.
        if (how == runEnd::WonAtChest) m.moveCameraWinCoin();
        else m.moveCameraWinLoseBattle();
    });
}

void moveBattle::onDestroy() { runEvents::runEnded.removeOwner(this); }

void moveBattle::update() {
    // One claim is enough, so the flag turns later frames into no-ops.
    if (m_claimed) return;
    m_claimed = true;
    engine::claimInstance(instance, this);
}

engine::Routine moveBattle::moveToCastle(engine::Vec3 posEnd) {
    start = transform().position();
    Point = posEnd;
    Difference = posEnd - start;
    if (GameManager* run = GameManager::instancerManager.get()) run->isBattle = true;
    for (;;) {
        // Looked up again after each wait, because the manager may have gone while the routine was
        // suspended. Without one the duration is 0 and the crowd jumps to the end at once.
        GameManager* run = GameManager::instancerManager.get();
        const float timeBattle = run ? run->timeBattle : 0.0f;
        if (timer <= timeBattle) {
            timer += world().deltaTime();
            // A zero duration jumps straight to the end rather than dividing by zero.
            percent = timeBattle > 0 ? timer / timeBattle : 1.0f;
            transform().setPosition(start + Difference * percent);
        }
        // Distance ends the walk, not the clock, so it can finish slightly early: 20 units in 2 s
        // is 10 units per second, and the last 0.5 units save up to 0.05 s.
        if (glm::distance(transform().position(), Point) < 0.5f) co_return;
        co_await engine::nextFrame();
    }
}

void moveBattle::setUpBattle() {
    if (castleManager* castle = castleManager::instance.get()) castle->setUpEnemyBattle();
    if (auto* cam = targetCameraFollow.get())
        if (auto* battle = poscameraBattle.get()) cam->transform().setLocalPosition(battle->transform().localPosition());
    engine::GameObject* crowd = parentAlly.get();
    // The anchor is child 1, so two children are needed. Without them the crowd stays put, though
    // the defenders and camera have already been handled.
    if (!crowd || transform().childCount() < 2) return;
    const engine::Vec3 anchor = transform().child(1)->localPosition();
    // Members hand themselves over in child order; the count does not change while they do.
    const size_t n = crowd->transform().childCount();
    // The second bound is read afresh on each pass and keeps child(i) valid should the crowd
    // shrink during the loop.
    for (size_t i = 0; i < n && i < crowd->transform().childCount(); ++i) {
        engine::GameObject& member = crowd->transform().child(i)->gameObject();
        posBattle = castleManager::formationSlot(static_cast<int>(i), anchor, member.transform().localPosition().y,
                                                 distanceX, distanceZ, indexRatio, indexZ, indexX);
        // playerManager is tried first, so a member carrying both components is moved once.
        if (auto* player = member.getComponent<playerManager>())
            player->moveSetUpBattle(posBattle);
        else if (auto* ally = member.getComponent<allyPlayer>())
            ally->moveSetUpBattle(posBattle);
    }
}

void moveBattle::moveCameraWinLoseBattle() {
    // The offset is added to the current local position, so it must be applied once per ending:
    // (0, 20, -30) becomes (0, 8, -15), and a second call would shift it again.
    if (auto* t = targetCameraFollow.get())
        t->transform().setLocalPosition(t->transform().localPosition() + engine::Vec3(0, -12, 15));
}

void moveBattle::moveCameraWinCoin() {
    if (auto* t = targetCameraFollow.get())
        t->transform().setLocalPosition(t->transform().localPosition() + engine::Vec3(0, -12, 0));
}
