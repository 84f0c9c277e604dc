/*
 * Fills the component registry with the game's types and attaches checks to its two balance
 * tables. Core and startup types are added by their own functions first, then enumerations and row
 * structs, then components, and the table rules last. Enumerations that have a naming function get
 * their values from it, while typeBoss is spelled out by hand. The rules report each problem
 * through a RuleReport under a path to the field and carry on, so one pass can list several.
 */
#include "game/GameComponents.h"

#include <string>

#include "game/combat/playerManager.h"
#include "game/core/CoreComponents.h"
#include "game/core/SoundManager.h"
#include "game/core/infoPower.h"
#include "game/core/menuUpgrade.h"
#include "game/run/Drag.h"
#include "game/run/wallMap.h"
#include "game/run/GameManager.h"
#include "game/run/cameraController.h"
#include "game/run/eventHomVang.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventPanelGame.h"
#include "game/run/moveCamera.h"
#include "game/run/startGame.h"
#include "game/siege/castleManager.h"
#include "game/siege/moveBattle.h"
#include "game/ui/StartupComponents.h"
#include "game/ui/eventLoadSceneConstruction.h"
#include "game/ui/eventLoading.h"
#include "game/ui/eventLoadingInGame.h"
#include "game/ui/eventPanelGamePlay.h"

namespace {

// An enumeration named from the same table the reports use, so the two never disagree.
template <class E>
void addEnumByNames(engine::ComponentRegistry& r, const char* typeName, int count, const char* (*nameOf)(E)) {
    // The type is registered with no values first, so that typeInfoOf has an entry to fill. That
    // entry is handed out as const, hence the cast before the names are appended.
    r.addEnum<E>(typeName, {});
    auto& info = const_cast<engine::TypeInfo&>(*engine::typeInfoOf<E>());
    // Values are numbered from 0 to count - 1, so the enumeration must be contiguous and start at
    // zero: a count of 3 yields 0, 1 and 2. An enumerator beyond count gets no name that content
    // can use.
    for (int i = 0; i < count; ++i) info.enumValues.emplace_back(nameOf(static_cast<E>(i)), i);
}

// Rows the game looks up by kind must be there for every kind it asks for.
void addTableRules(engine::ComponentRegistry& r) {
    // bossManager::start looks up its row here by kind. If the row is missing it skips the
    // calculation and the boss keeps the hp written in its content, so the gap is reported here
    // instead.
    r.addRule<infoPower>([](const infoPower& p, engine::RuleReport& rep) {
        static const std::pair<character, const char*> kinds[] = {
            {character::Player, "Player"},         {character::EnemyCastle, "EnemyCastle"},
            {character::BossBazoka, "BossBazoka"}, {character::BossGatling, "BossGatling"},
            {character::BossBoom, "BossBoom"},     {character::BossWitch, "BossWitch"},
            {character::BossArcher, "BossArcher"},
        };
        for (auto& [kind, name] : kinds)
            if (!p.getByType(kind)) rep.fail("listInfoPower", std::string("no row for ") + name);
        // Boss hp is a multiple of hpBase, so a zero base would stay zero at every level. The row
        // index goes into the path: a bad second row is reported as listInfoPower/1/hpBase.
        for (size_t i = 0; i < p.listInfoPower.size(); ++i)
            if (p.listInfoPower[i].hpBase <= 0)
                rep.fail("listInfoPower/" + std::to_string(i) + "/hpBase", "must be positive");
        if (p.speedMapNormal <= 0) rep.fail("speedMapNormal", "must be positive");
        if (p.speedMapFlash <= 0) rep.fail("speedMapFlash", "must be positive");
        if (p.timeFlash <= 0) rep.fail("timeFlash", "must be positive");
        if (p.hpMinusBase <= 0) rep.fail("hpMinusBase", "must be positive");
        if (p.hpBoosMinusBase <= 0) rep.fail("hpBoosMinusBase", "must be positive");
        if (p.ratioHpMinus < 100) rep.fail("ratioHpMinus", "must be at least 100 (only whole hundreds count)");
        if (p.ratioBossHpMinus < 100) rep.fail("ratioBossHpMinus", "must be at least 100 (only whole hundreds count)");
    });
    r.addRule<menuUpgrade>([](const menuUpgrade& m, engine::RuleReport& rep) {
        static const std::pair<productUpgrade, const char*> kinds[] = {
            {productUpgrade::Dame, "Dame"}, {productUpgrade::Armor, "Armor"}, {productUpgrade::Monney, "Monney"}};
        // Only a missing kind is reported; this loop does not notice two rows of the same kind.
        for (auto& [kind, name] : kinds)
            if (!m.getByType(kind)) rep.fail("listPrice", std::string("no row for ") + name);
        for (size_t i = 0; i < m.listPrice.size(); ++i) {
            if (m.listPrice[i].priceBase <= 0)
                rep.fail("listPrice/" + std::to_string(i) + "/priceBase", "must be positive");
            if (m.listPrice[i].ratio < 100)
                rep.fail("listPrice/" + std::to_string(i) + "/ratio",
                         "must be at least 100 (a ratio below 100 makes every level free)");
        }
    });
}

} // namespace

void registerGameComponents(engine::ComponentRegistry& r) {
    registerGameCoreComponents(r);
    registerStartupComponents(r);

    addEnumByNames<typeAudioSource>(r, "typeAudioSource", kTypeAudioSourceCount, &typeAudioSourceName);
    addEnumByNames<typeAudioClip>(r, "typeAudioClip", kTypeAudioClipCount, &typeAudioClipName);
    addEnumByNames<panelType>(r, "panelType", kPanelTypeCount, &panelTypeName);
    // Written by hand, so a new kind has to be added here too. The numbers matter beyond content:
    // bossManager takes the kind minus one as its row of animation triggers, so Bazoka (1) uses
    // row 0 and Archer (5) uses row 4.
    r.addEnum<typeBoss>("typeBoss", {{"Enemy", 0}, {"Bazoka", 1}, {"Gatling", 2}, {"Boom", 3}, {"Witch", 4}, {"Archer", 5}});
    r.addStruct<infoTypeAudioSource>("infoTypeAudioSource");
    r.addStruct<infoAudioClip>("infoAudioClip");
    r.addStruct<panel>("panel");

    // The quoted text is what content files refer to. If a class is renamed, keep its text or
    // change the content with it, otherwise existing files no longer match.
    r.add<SoundManager>("SoundManager");
    r.add<eventLoadLevel>("eventLoadLevel");
    r.add<eventPanelGame>("eventPanelGame");
    r.add<GameManager>("GameManager");
    r.add<Drag>("Drag");
    r.add<wallMap>("wallMap");
    r.add<moveCamera>("moveCamera");
    r.add<cameraController>("cameraController");
    r.add<startGame>("startGame");
    r.add<eventHomVang>("eventHomVang");
    r.add<castleManager>("castleManager");
    r.add<moveBattle>("moveBattle");
    r.add<playerManager>("playerManager");
    r.add<eventPanelGamePlay>("eventPanelGamePlay");
    r.add<eventLoadingInGame>("eventLoadingInGame");
    r.add<eventLoading>("eventLoading");
    r.add<eventLoadSceneConstruction>("eventLoadSceneConstruction");

    addTableRules(r);
}
