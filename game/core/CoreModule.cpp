/*
 * Tells the component registry how content files spell the core folder's enumerations, rows and
 * components, then adds checks on the values of infoPower, infoPalette and menuUpgrade. Each check
 * is a callback that gets a filled object and a report, and files a failure under the path of the
 * field, such as listPrice/2/ratio. registerComponents is the way in and calls addTableRules last,
 * once the types that the rules name are registered.
 */
#include "game/core/CoreModule.h"

#include <span>
#include <string>

#include "engine/content/KindRules.h"
#include "game/core/Profile.h"
#include "game/core/SoundManager.h"
#include "game/core/infoAudioClip.h"
#include "game/core/infoBoss.h"
#include "game/core/infoBuildConstruction.h"
#include "game/core/infoPlayer.h"
#include "game/core/infoPalette.h"
#include "game/core/infoPower.h"
#include "game/core/infoTypeAudioSource.h"
#include "game/core/menuUpgrade.h"
#include "game/core/typeAudioClip.h"
#include "game/core/typeAudioSource.h"
#include "game/core/PoolObjectType.h"
#include "game/core/poolManager.h"
#include "game/core/testPool.h"

namespace {

// Rows the game looks up by kind must be there for every kind it asks for.
void addTableRules(engine::ComponentRegistry& r) {
    // subspan(1) drops the first name, so None has to stay first in kCharacterNames; with another
    // kind in front, that kind would go unchecked and None would need a row.
    r.addRule<infoPower>([](const infoPower& p, engine::RuleReport& rep) {
        // None is the "no kind" value; every real kind needs its stats.
        engine::requireRowPerKind(rep, "listInfoPower", p.listInfoPower, std::span(kCharacterNames).subspan(1),
                                  [](const info& row) { return row.typeCharacter; });
        // Paths use the zero-based row number: a third row with hpBase 0 is reported as
        // listInfoPower/2/hpBase.
        for (size_t i = 0; i < p.listInfoPower.size(); ++i)
            if (p.listInfoPower[i].hpBase <= 0)
                rep.fail("listInfoPower/" + std::to_string(i) + "/hpBase", "must be positive");
        if (p.speedMapNormal <= 0) rep.fail("speedMapNormal", "must be positive");
        if (p.speedMapFlash <= 0) rep.fail("speedMapFlash", "must be positive");
        if (p.timeFlash <= 0) rep.fail("timeFlash", "must be positive");
        if (p.hpMinusBase <= 0) rep.fail("hpMinusBase", "must be positive");
        if (p.hpBoosMinusBase <= 0) rep.fail("hpBoosMinusBase", "must be positive");
        // 100 itself passes and 99 fails; 150 passes too, though by the message only its whole
        // hundred counts.
        if (p.ratioHpMinus < 100) rep.fail("ratioHpMinus", "must be at least 100 (only whole hundreds count)");
        if (p.ratioBossHpMinus < 100) rep.fail("ratioBossHpMinus", "must be at least 100 (only whole hundreds count)");
    });
    r.addRule<infoPalette>([](const infoPalette& p, engine::RuleReport& rep) {
        engine::requireRowPerKind(rep, "listPalette", p.listPalette, accessibility::kPaletteNames,
                                  [](const dataPalette& row) { return row.palette; }, "the settings offer every palette");
        for (size_t i = 0; i < p.listPalette.size(); ++i) {
            const auto& colours = p.listPalette[i].materials;
            for (size_t j = 0; j < colours.size(); ++j) {
                const std::string at = "listPalette/" + std::to_string(i) + "/materials/" + std::to_string(j);
                if (colours[j].material.empty()) rep.fail(at + "/material", "names no material");
                // Compares each colour with the ones before it, so a repeated pair is reported
                // once, at the later entry. With the same material at 0, 2 and 3, entry 2 fails
                // once and entry 3 twice. Two empty names count as a repeat too.
                for (size_t k = 0; k < j; ++k)
                    if (colours[k].material == colours[j].material)
                        rep.fail(at + "/material", "'" + colours[j].material + "' is coloured twice in this palette");
            }
        }
    });
    r.addRule<menuUpgrade>([](const menuUpgrade& m, engine::RuleReport& rep) {
        engine::requireRowPerKind(rep, "listPrice", m.listPrice, kProductUpgradeNames,
                                  [](const priceRatio& row) { return row.typeProductUpgrade; });
        // The two checks are independent: a row with priceBase 0 and ratio 50 fails under both
        // paths.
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

// The strings are the spelling content files use, so changing one here means changing the files
// that use it.
void CoreModule::registerComponents(engine::ComponentRegistry& r) {
    r.addEnum("character", kCharacterNames);
    r.addEnum("productUpgrade", kProductUpgradeNames);
    r.addEnum("typeAudioSource", kTypeAudioSourceNames);
    r.addEnum("typeAudioClip", kTypeAudioClipNames);
    // Rows are registered as structs because they sit inside a component's list, as priceRatio
    // does in menuUpgrade.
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
    r.addEnum("PoolObjectType", kPoolObjectTypeNames);
    r.addStruct<poolInfo>("poolInfo");
    r.add<poolManager>("poolManager");
    r.add<testPool>("testPool");
    r.addEnum("palette", accessibility::kPaletteNames);
    r.addStruct<dataPaletteColour>("dataPaletteColour");
    r.addStruct<dataPalette>("dataPalette");
    r.add<infoPalette>("infoPalette");
    addTableRules(r);
}
