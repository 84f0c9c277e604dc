/*
 * Sends the child icons off as a chain of tweens: a scatter around their places, then a shrinking
 * flight to posEnd, and on landing a call that updates the build-item panel. runAni starts all
 * icons and returns at once. The rest happens in completion callbacks, which hold references and
 * check them because the objects may be gone by then.
 */
#include "game/ui/runAniIconBuild.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "game/run/eventPanelGame.h"

void runAniIconBuild::describe(engine::TypeBuilder<runAniIconBuild>& t) {
    t.field("pos", &runAniIconBuild::pos).field("posEnd", &runAniIconBuild::posEnd);
}

void runAniIconBuild::runAni(engine::Vec3 posFirst) {
    engine::Vec3 screen = posFirst;
    if (engine::Camera* cam = engine::Camera::main(world())) screen = cam->worldToScreenPoint(posFirst);
    // Screen points are y-down; the canvas lays out y-up.
    screen = world().system<engine::Screen>().toUiSpace(screen);
    const engine::Vec3 here = transform().localPosition();
    transform().setLocalPosition(engine::Vec3(screen.x, screen.y, here.z));
    auto& rnd = world().random();
    engine::Ref<runAniIconBuild> self(this);
    for (size_t i = 0; i < transform().childCount(); ++i) {
        engine::Transform& icon = *transform().child(i);
        icon.gameObject().setActive(true);
        // An earlier flight shrinks the icon to 0, so it has to be made full size again.
        icon.setLocalScale(engine::Vec3(1.0f));
        const engine::Vec3 local = icon.localPosition();
        const engine::Vec3 target(rnd.range(local.x - 300.0f, local.x + 300.0f), rnd.range(local.y - 300.0f, local.y + 300.0f),
                                  icon.position().z);
        // Each icon draws its own flight time, so they land one after another instead of together.
        const float home = rnd.range(0.2f, 1.0f);
        engine::Ref<engine::GameObject> iconRef(&icon.gameObject());
        engine::Tween::localMove(icon, target, 1.0f)
            .setEase(engine::Ease::OutBack)
            .onComplete([self, iconRef, home] {
                auto* me = self.get();
                auto* o = iconRef.get();
                if (!me || !o) return;
                engine::Tween::scaleTo(o->transform(), 0.0f, 1.5f);
                auto* end = me->posEnd.get();
                // With no posEnd the icon just shrinks where it is, and the panel update below is
                // not reached.
                if (!end) return;
                engine::Tween::moveTo(o->transform(), end->transform().position(), home)
                    .setEase(engine::Ease::Linear)
                    .onComplete([iconRef] {
                        auto* o2 = iconRef.get();
                        if (!o2) return;
                        // Back to the centre for the next burst: from local.x 0 the next target
                        // lies between -300 and 300.
                        o2->transform().setLocalPosition(engine::Vec3(0.0f));
                        if (eventPanelGame* panels = eventPanelGame::instance.get()) panels->updateItemBuild();
                    });
            });
    }
}
