/*
 * Fills a paged grid once: it works out how many pages are needed, then creates each page and its
 * items in turn. awake must come first, because spacingLeft is half the canvas width stored there.
 * allProduct is used up as items are made and serves as the count still to place.
 */
#include "game/meta/pageViewShop.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

void pageViewShop::describe(engine::TypeBuilder<pageViewShop>& t) {
    t.field("allProduct", &pageViewShop::allProduct)
        .field("countBtnOnePage", &pageViewShop::countBtnOnePage)
        .field("prbPanel", &pageViewShop::prbPanel)
        .field("prbItemProduct", &pageViewShop::prbItemProduct)
        .field("countBtnHozi", &pageViewShop::countBtnHozi)
        .field("canvasGame", &pageViewShop::canvasGame);
    t.rule([](const pageViewShop& p, engine::RuleReport& r) {
        if (p.countBtnOnePage < 1) r.fail("countBtnOnePage", "a page holds at least one item");
        if (p.allProduct < 0) r.fail("allProduct", "must not be negative");
    });
}

void pageViewShop::awake() {
    if (auto* canvas = canvasGame.get()) sizeWith = canvas->rect().width();
}

void pageViewShop::onEnable() {
    // After a full build allProduct is down to 0, so building again would reset countPage to 0.
    if (m_built) return; // first enable only
    m_built = true;
    spacingLeft = sizeWith * 0.5f;
    engine::Log::info("spacingLeft " + std::to_string(spacingLeft));
    // A page size below one would never finish; content validation rejects it too.
    const float perPage = std::max(1.0f, countBtnOnePage);
    // Rounded up so that a part page counts: 10 items at 4 a page give 2.5, so 3 pages.
    countPage = static_cast<int>(std::ceil(allProduct / perPage));
    countItemProductNow = 0;
    auto& content = world().system<engine::Content>();
    float pageSize = perPage;
    for (int p = 0; p < countPage; ++p) {
        engine::GameObject* page = content.instantiate(prbPanel, &transform());
        if (!page) return;
        const engine::Vec3 at = page->transform().localPosition();
        engine::Log::info("page " + std::to_string(p) + " at " + std::to_string(at.x) + ", " + std::to_string(at.y));
        // The last page takes what is left: 10 items at 4 a page make pages of 4, 4 and 2.
        pageSize = std::min(allProduct, pageSize);
        for (int i = 0; i < static_cast<int>(pageSize); ++i) {
            content.instantiate(prbItemProduct, &page->transform());
            countItemProductNow += 1;
            allProduct -= 1;
        }
    }
}
