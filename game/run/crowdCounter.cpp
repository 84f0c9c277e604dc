/*
 * Places the crowd's count above its members and refreshes it after the frame's movement.
 * lateUpdate() hides the pill when there is nothing to count or the play panel is not shown;
 * otherwise it moves the counter every frame but touches the text only when the number changes.
 * m_shown carries the last number from frame to frame.
 */
#include "game/run/crowdCounter.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "game/run/GameManager.h"
#include "game/run/eventPanelGame.h"

void crowdCounter::describe(engine::TypeBuilder<crowdCounter>& t) {
    t.field("txtCount", &crowdCounter::txtCount)
        .field("pill", &crowdCounter::pill)
        .field("height", &crowdCounter::height)
        .field("popScale", &crowdCounter::popScale)
        .field("popSeconds", &crowdCounter::popSeconds);
    // The pop shrinks from popScale down to 1, so a value below 1 would make it grow instead.
    t.rule([](const crowdCounter& c, engine::RuleReport& r) {
        if (c.popScale < 1) r.fail("popScale", "must be at least 1");
        if (c.popSeconds < 0) r.fail("popSeconds", "must not be negative");
    });
}

void crowdCounter::start() {
    if (auto* canvas = gameObject().getComponent<engine::Canvas>()) canvas->worldCamera = engine::Camera::main(world());
}

void crowdCounter::lateUpdate() {
    GameManager* run = GameManager::instancerManager.get();
    engine::GameObject* crowd = run ? run->parentAllPlayer.get() : nullptr;
    eventPanelGame* panels = eventPanelGame::instance.get();
    const bool playing = panels && panels->isShown(panelType::PanelPlayGame);
    const int count = crowd && playing ? run->crowdCount() : 0;
    engine::GameObject* p = pill.get();
    if (count <= 0) {
        if (p) p->setActive(false);
        // Makes the next number shown count as the first, which appears without a pop.
        m_shown = -1;
        return;
    }
    // Over the members' middle, above the tallest of them.
    engine::Transform& members = crowd->transform();
    engine::Vec3 sum(0.0f);
    // Lower than any member's height, so the first member always replaces it.
    float top = -1e30f;
    for (size_t i = 0; i < members.childCount(); ++i) {
        const engine::Vec3 at = members.child(i)->position();
        sum += at;
        top = std::max(top, at.y);
    }
    // The divisor is not zero: count was above 0 and comes from the same children.
    const engine::Vec3 middle = sum / static_cast<float>(members.childCount());
    transform().setPosition({middle.x, top + height, middle.z});

    if (p) p->setActive(true);
    // Stops here only after the position is set, so the counter keeps following while the number
    // stays the same.
    if (count == m_shown) return;
    const bool first = m_shown < 0;
    m_shown = count;
    if (auto* t = txtCount.get()) t->text = std::to_string(count);
    if (p && !first) {
        engine::Transform& pt = p->transform();
        // A second change within popSeconds would otherwise leave two tweens writing the same
        // scale.
        engine::Tween::killTweensOf(pt);
        pt.setLocalScale(engine::Vec3(popScale));
        engine::Tween::scaleTo(pt, 1.0f, popSeconds).setEase(engine::Ease::OutBack);
    }
}
