/*
 * Gives the dropped item a timed appearance driven by its enable and disable hooks, so showing the
 * object is enough to start it.
 */
#include "game/combat/aniBuaRoiBoss.h"

#include "game/combat/bossManager.h"
#include "game/run/eventPanelGame.h"

void aniBuaRoiBoss::describe(engine::TypeBuilder<aniBuaRoiBoss>& t) { t.field("ani", &aniBuaRoiBoss::ani); }

void aniBuaRoiBoss::onEnable() {
    // Read at each showing, so the item follows wherever the boss ended up. Without a boss
    // instance it keeps its own position.
    if (bossManager* boss = bossManager::instance.get()) transform().setPosition(boss->transform().position());
    if (auto* a = ani.get()) a->setTrigger("Run");
    if (eventPanelGame* panel = eventPanelGame::instance.get()) panel->updateItemBuild();
    invoke("hideItem", 3.0, [this] { gameObject().setActive(false); });
}

// Hidden early and shown again: the next 3 s start afresh.
void aniBuaRoiBoss::onDisable() { cancelInvoke("hideItem"); }
