/*
 * Answers the report's questions about the running game by reading the live singletons, without
 * changing them. Each singleton is fetched anew on every call and may be absent, which gives an
 * empty list or -1 instead of a failure.
 */
#include "game/GameSnapshot.h"

#include "game/run/GameBonusManager.h"
#include "game/run/GameManager.h"
#include "game/run/eventPanelGame.h"

std::vector<std::string> shownPanelNames() {
    std::vector<std::string> out;
    eventPanelGame* panels = eventPanelGame::instance.get();
    if (!panels) return out;
    for (int k = 0; k < kPanelTypeCount; ++k)
        if (panels->isShown(static_cast<panelType>(k))) out.emplace_back(panelTypeName(static_cast<panelType>(k)));
    return out;
}

// -1 also covers a level that has no crowd holder, which keeps that case apart from a crowd of
// zero.
int crowdSize() {
    GameManager* run = GameManager::instancerManager.get();
    if (!run || !run->parentAllPlayer) return -1;
    return run->crowdCount();
}

namespace {

// Hidden objects below a group, three levels down at most (a piece, its
// parts, a part's own parts); below a hidden one nothing more is listed.
void collectHidden(engine::Transform& t, const std::string& path, int depth, std::vector<std::string>& out) {
    for (size_t i = 0; i < t.childCount(); ++i) {
        engine::Transform& c = *t.child(i);
        const std::string p = path + "/" + c.gameObject().name();
        // Tests the object's own flag, not its state in the hierarchy, so a piece is listed for
        // being switched off itself and not because of a parent.
        if (!c.gameObject().activeSelf())
            out.push_back(p);
        else if (depth < 3)
            collectHidden(c, p, depth + 1, out);
    }
}

} // namespace

std::vector<std::string> hiddenTrackPieces() {
    std::vector<std::string> out;
    GameManager* run = GameManager::instancerManager.get();
    if (!run) return out;
    // GameManager sits on the level's root object, so the groups are looked for among its direct
    // children only. Starting at depth 1, Obstacles/Saw1 is depth 1 and its parts are depth 2; at
    // depth 3 the descent stops.
    engine::Transform& level = run->transform();
    for (size_t i = 0; i < level.childCount(); ++i) {
        engine::GameObject& group = level.child(i)->gameObject();
        if (group.name() == "Obstacles" || group.name() == "Pickups") collectHidden(group.transform(), group.name(), 1, out);
    }
    return out;
}

int bonusCoins() { return GameBonusManager::allCointGet; }
