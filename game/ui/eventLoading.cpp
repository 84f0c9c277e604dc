/*
 * Loads kRunScene in the background with its activation held back, and lets it in when the bar
 * reads full. The bar counts frames and not load progress; the fill lives in the image, or in
 * m_fill when there is no image.
 */
#include "game/ui/eventLoading.h"

#include <algorithm>

#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "game/ui/LoadingBar.h"

void eventLoading::describe(engine::TypeBuilder<eventLoading>& t) {
    t.field("imgBar", &eventLoading::imgBar).field("timeLoading", &eventLoading::timeLoading);
    t.rule([](const eventLoading& l, engine::RuleReport& r) {
        if (l.timeLoading < 0) r.fail("timeLoading", "must not be negative");
    });
}

void eventLoading::start() { startCoroutine(loading()); }

engine::Routine eventLoading::loading() {
    operation = world().system<engine::SceneManager>().loadSceneAsync(kRunScene);
    if (operation) operation->allowSceneActivation = false;
    auto grow = [this] {
        m_fill = std::clamp((imgBar ? imgBar->fillAmount() : m_fill) + fillAmount, 0.0f, 1.0f);
        if (auto* img = imgBar.get()) img->setFillAmount(m_fill);
    };
    // The bar fills from empty whatever the image was left at.
    m_fill = 0;
    if (auto* img = imgBar.get()) img->setFillAmount(0);
    // Taken from this frame's delta alone and reused unchanged by grow on later frames.
    fillAmount = loadingBarStep(timeLoading, world().deltaTime());
    grow();
    for (;;) {
        co_await engine::nextFrame();
        // Tested after the wait, so the full bar stays up for a frame before activation.
        if ((imgBar ? imgBar->fillAmount() : m_fill) >= 1.0f) break;
        grow();
    }
    if (operation) operation->allowSceneActivation = true;
}
