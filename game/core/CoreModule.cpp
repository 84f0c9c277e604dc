#include "game/core/CoreModule.h"

#include <string>

#include "game/core/SoundManager.h"
#include "game/core/infoAudioClip.h"
#include "game/core/infoBoss.h"
#include "game/core/infoBuildConstruction.h"
#include "game/core/infoPlayer.h"
#include "game/core/infoPower.h"
#include "game/core/infoTypeAudioSource.h"
#include "game/core/menuUpgrade.h"
#include "game/core/typeAudioClip.h"
#include "game/core/typeAudioSource.h"

namespace {

// An enumeration named from the same table the reports use, so the two never disagree.
template <class E>
void addEnumByNames(engine::ComponentRegistry& r, const char* typeName, int count, const char* (*nameOf)(E)) {
    r.addEnum<E>(typeName, {});
    auto& info = const_cast<engine::TypeInfo&>(*engine::typeInfoOf<E>());
    for (int i = 0; i < count; ++i) info.enumValues.emplace_back(nameOf(static_cast<E>(i)), i);
}

// Rows the game looks up by kind must be there for every kind it asks for.
void addTableRules(engine::ComponentRegistry& r) {
    r.addRule<infoPower>([](const infoPower& p, engine::RuleReport& rep) {
        static const std::pair<character, const char*> kinds[] = {
            {character::Player, "Player"},         {character::EnemyCastle, "EnemyCastle"},
            {character::BossBazoka, "BossBazoka"}, {character::BossGatling, "BossGatling"},
            {character::BossBoom, "BossBoom"},     {character::BossWitch, "BossWitch"},
            {character::BossArcher, "BossArcher"},
        };
        for (auto& [kind, name] : kinds)
            if (!p.getByType(kind)) rep.fail("listInfoPower", std::string("no row for ") + name);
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

void CoreModule::registerComponents(engine::ComponentRegistry& r) {
    r.addEnum<character>("character", {{"None", 0}, {"Player", 1}, {"EnemyCastle", 2}, {"BossBazoka", 3},
                                       {"BossGatling", 4}, {"BossBoom", 5}, {"BossWitch", 6}, {"BossArcher", 7}});
    r.addEnum<productUpgrade>("productUpgrade", {{"Dame", 0}, {"Armor", 1}, {"Monney", 2}});
    addEnumByNames<typeAudioSource>(r, "typeAudioSource", kTypeAudioSourceCount, &typeAudioSourceName);
    addEnumByNames<typeAudioClip>(r, "typeAudioClip", kTypeAudioClipCount, &typeAudioClipName);
    r.addStruct<info>("info");
    r.addStruct<priceRatio>("priceRatio");
    r.addStruct<infoTypeAudioSource>("infoTypeAudioSource");
    r.addStruct<infoAudioClip>("infoAudioClip");
    r.add<infoPlayer>("infoPlayer");
    r.add<infoBoss>("infoBoss");
    r.add<infoBuildConstruction>("infoBuildConstruction");
    r.add<infoPower>("infoPower");
    r.add<menuUpgrade>("menuUpgrade");
    r.add<SoundManager>("SoundManager");
    addTableRules(r);
}

void CoreModule::resetStatics() {
    infoPlayer::level = 0;
    infoPlayer::cointPlayer = 0;
    infoPlayer::saveLevelBonus = 0;
    infoPlayer::indexLevelBonus = 0;
    infoPlayer::indexLevelWhenMax = 0;
    infoPlayer::saveLevelMax = 0;
    infoPlayer::saveLevelLoadMax = 0;
    infoPlayer::onOffSound = 0;
    infoPlayer::key = 0;
    infoPlayer::countItemBuild = 0;
    infoPlayer::hatSelect = 0;
    infoPlayer::skinSelect = 0;
}
