/*
 * Shows the castle's idle production as scenery: a hoard that grows with the store, and coins that
 * rise from the producing buildings. Each update reads the fill from buildCastle and the rate, cap
 * and rows from buildManager, and writes to neither. The hoard is set before the production check,
 * so it stays visible over a full store while the coins stop.
 */
#include "game/construction/coinRiseConstruction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/view/MeshRenderer.h"
#include "game/construction/buildCastle.h"
#include "game/construction/buildManager.h"
#include "game/construction/constructionProfile.h"

void coinRiseConstruction::describe(engine::TypeBuilder<coinRiseConstruction>& t) {
    t.field("hoard", &coinRiseConstruction::hoard)
        .field("hoardMinScale", &coinRiseConstruction::hoardMinScale)
        .field("risePeriod", &coinRiseConstruction::risePeriod)
        .field("riseHeight", &coinRiseConstruction::riseHeight)
        .field("riseSeconds", &coinRiseConstruction::riseSeconds)
        .field("riseFrom", &coinRiseConstruction::riseFrom)
        .field("coinColor", &coinRiseConstruction::coinColor);
    t.rule([](const coinRiseConstruction& c, engine::RuleReport& r) {
        if (!(c.risePeriod > 0)) r.fail("risePeriod", "must be positive");
        if (!(c.riseSeconds > 0)) r.fail("riseSeconds", "must be positive");
        if (c.hoardMinScale < 0 || c.hoardMinScale > 1) r.fail("hoardMinScale", "must be from 0 to 1");
    });
}

float coinRiseConstruction::hoardScale(float fill) const {
    // Zero, negative and NaN fills all give 0, which hides the hoard. Otherwise the scale starts
    // at the minimum: with hoardMinScale 0.3, a fill of 0.5 gives 0.65.
    if (!(fill > 0)) return 0;
    return hoardMinScale + (1 - hoardMinScale) * std::min(fill, 1.0f);
}

bool coinRiseConstruction::producing() {
    const buildCastle* c = buildCastle::instance.get();
    const buildManager* m = buildManager::instance.get();
    return c && m && c->isCollect == 0 && m->coinPlus > 0 && static_cast<float>(c->coinNow) < m->coinMax;
}

void coinRiseConstruction::update() {
    if (engine::GameObject* h = hoard.get()) {
        const buildCastle* c = buildCastle::instance.get();
        const float s = hoardScale(c ? c->fillOne : 0);
        h->setActive(s > 0);
        if (s > 0) h->transform().setLocalScale(engine::Vec3(s));
    }
    buildManager* m = buildManager::instance.get();
    if (!m || !producing()) return;
    const float before = m_clock;
    // Advances only while producing, so the beats pause with production and resume where they
    // stopped.
    m_clock += world().deltaTime();
    // Each building on its own beat, so the coins do not rise all at once.
    const size_t n = m->listDataConstruction.size();
    for (size_t i = 0; i < n; ++i) {
        const dataConstruction& d = m->listDataConstruction[i];
        if (constructionProfile::isBuild(d.type) != 1 || !d.modelConstruction) continue;
        if (constructionProfile::atLevel(d.coinSpawn, constructionProfile::level(d.type)) <= 0) continue;
        // Every row counts towards n, so a new building does not shift the others' beats. Four
        // rows and a period of 2 give phases 0, 0.5, 1 and 1.5.
        const float phase = risePeriod * static_cast<float>(i) / static_cast<float>(n);
        // A coin rises when the frame crosses a beat; a frame spanning several beats still gives
        // one.
        if (std::floor((before - phase) / risePeriod) != std::floor((m_clock - phase) / risePeriod))
            riseAt(d.modelConstruction->transform().position() + riseFrom);
    }
}

void coinRiseConstruction::riseAt(const engine::Vec3& from) {
    engine::GameObject* coin = world().createObject("RisingCoin", &transform());
    coin->transform().setPosition(from);
    auto* mesh = coin->addComponent<engine::MeshRenderer>();
    mesh->shape = engine::MeshShape::Cylinder;
    mesh->size = engine::Vec3(0.8f, 0.12f, 0.8f);
    mesh->rotation = engine::Vec3(90, 0, 0); // faces the camera
    mesh->color = coinColor;
    engine::Tween::moveTo(coin->transform(), from + engine::Vec3(0, riseHeight, 0), riseSeconds);
    engine::Tween::localRotate(coin->transform(), engine::Vec3(0, 360, 0), riseSeconds, engine::RotateMode::FastBeyond360);
    // Same duration as both tweens, so the coin vanishes as it reaches the top.
    world().destroy(coin, riseSeconds);
    ++m_risen;
}
