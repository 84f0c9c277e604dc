/*
 * Sends the children of a coin group from a reward to the coin counter. Each of the three run
 * methods places and shows its group's coins, then hands them to fly, which chains a burst tween
 * and a homeward tween. The Arrival value carried along decides whom a landing coin notifies.
 * Coins are not created or destroyed here: they are shown at the start and hidden on landing.
 */
#include "game/ui/eventAniCoint.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/core/SoundManager.h"
#include "game/run/RunEvents.h"
#include "game/run/eventPanelGame.h"

void eventAniCoint::awake() {
    engine::listenAsHolder(runEvents::chestBurst, instance, this,
                           [](eventAniCoint& c, engine::Vec3 from) { c.runAniCointRuong(from); });
}

// awake registered the chestBurst listener with this component as its owner, so removing by owner
// takes it off.
void eventAniCoint::onDestroy() { runEvents::chestBurst.removeOwner(this); }

void eventAniCoint::describe(engine::TypeBuilder<eventAniCoint>& t) {
    t.field("cointSmall", &eventAniCoint::cointSmall)
        .field("cointBig", &eventAniCoint::cointBig)
        .field("posEnd", &eventAniCoint::posEnd);
}

namespace {

std::string vecText(const engine::Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

} // namespace

void eventAniCoint::fly(engine::GameObject& coin, bool outBack, Arrival arrival) {
    auto& rnd = world().random();
    engine::Transform& t = coin.transform();
    // The coin must already be placed when fly is called, because the burst is centred on its
    // current local position: a coin at x 30 goes to somewhere between -70 and 130.
    const engine::Vec3 local = t.localPosition();
    const engine::Vec3 target(rnd.range(local.x - 100.0f, local.x + 100.0f), rnd.range(local.y - 100.0f, local.y + 100.0f),
                              t.position().z);
    // Both times are drawn for each coin, so the coins of one burst land apart, after 0.7 to 2 in
    // total.
    const float burst = rnd.range(0.5f, 1.0f);
    const float home = rnd.range(0.2f, 1.0f);
    // The callbacks run frames later, when the coin or this component may be gone, so they hold
    // Refs and look them up again.
    engine::Ref<engine::GameObject> coinRef(&coin);
    engine::Ref<eventAniCoint> self(this);
    engine::Tween out = engine::Tween::localMove(t, target, burst);
    if (outBack) out.setEase(engine::Ease::OutBack);
    out.onComplete([coinRef, self, home, arrival] {
        auto* c = coinRef.get();
        auto* me = self.get();
        if (!c || !me) return;
        auto* end = me->posEnd.get();
        if (!end) return;
        // The counter's position is read when the burst ends, so a counter that moved in the
        // meantime is still the target.
        engine::Tween::moveTo(c->transform(), end->transform().position(), home)
            .setEase(engine::Ease::Linear)
            .onComplete([coinRef, arrival] {
                // This last step needs only the coin: it does not look at the component that
                // launched it.
                auto* c2 = coinRef.get();
                if (!c2) return;
                c2->setActive(false);
                if (arrival == Arrival::Game) {
                    if (eventPanelGame* panels = eventPanelGame::instance.get()) panels->updateCointText();
                    if (SoundManager* s = SoundManager::instance.get())
                        s->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipCoinUp);
                } else {
                    // Calling an empty std::function throws, hence the test first.
                    if (landedInConstruction) landedInConstruction();
                }
            });
    });
}

void eventAniCoint::runAniCoint(engine::Vec3 posFirst) {
    auto* parent = cointSmall.get();
    if (!parent) return;
    for (size_t i = 0; i < parent->transform().childCount(); ++i) {
        engine::GameObject& coin = parent->transform().child(i)->gameObject();
        coin.setActive(true);
        coin.transform().setPosition(posFirst);
        fly(coin, true, Arrival::Game);
    }
}

void eventAniCoint::runAniCointRuong(engine::Vec3 posFirst) {
    engine::Log::info(vecText(posFirst));
    auto* parent = cointBig.get();
    if (!parent) return;
    for (size_t i = 0; i < parent->transform().childCount(); ++i) {
        engine::GameObject& coin = parent->transform().child(i)->gameObject();
        coin.setActive(true);
        // posFirst.x is not used: the big coins start at local x 0, and the random burst spreads
        // them up to 100 to either side.
        coin.transform().setLocalPosition(engine::Vec3(0.0f, posFirst.y, posFirst.z));
        fly(coin, false, Arrival::Game);
    }
}

void eventAniCoint::runAniCointInConstruction(engine::Vec3 posFirst) {
    auto* parent = cointSmall.get();
    if (!parent) return;
    for (size_t i = 0; i < parent->transform().childCount(); ++i) {
        engine::GameObject& coin = parent->transform().child(i)->gameObject();
        coin.transform().setLocalPosition(engine::Vec3(0.0f));
        coin.setActive(true);
        // Each pass sets the same position, so the repeats change nothing.
        transform().setLocalPosition(posFirst);
        fly(coin, true, Arrival::Construction);
    }
}
