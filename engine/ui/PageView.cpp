/*
 * Splits the children of a container into pages and switches items, dots and arrows to match the
 * page in m_page. Both a page change and the late update end in refresh(), which recounts the
 * children and clamps m_page before using it, so the page stays in range when items disappear
 * between frames.
 */
#include "engine/ui/PageView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace engine {

void PageView::describe(TypeBuilder<PageView>& t) {
    t.field("content", &PageView::content)
        .field("itemsPerPage", &PageView::itemsPerPage)
        .field("dots", &PageView::dots)
        .field("previous", &PageView::previous)
        .field("next", &PageView::next)
        .field("dotColor", &PageView::dotColor)
        .field("dotSelectedColor", &PageView::dotSelectedColor);
    t.op("nextPage", &PageView::nextPage).op("previousPage", &PageView::previousPage).op("setPage", &PageView::setPage);
    t.rule([](const PageView& p, RuleReport& r) {
        if (p.itemsPerPage < 1) r.fail("itemsPerPage", "must be at least 1");
    });
}

int PageView::itemCount() const {
    const GameObject* c = content.get();
    if (!c) return 0;
    int n = 0;
    const Transform& t = c->transform();
    for (size_t i = 0; i < t.childCount(); ++i)
        if (!t.child(i)->gameObject().isPendingDestroy()) ++n;
    return n;
}

int PageView::pageCount() const {
    // The floor of 1 keeps the division defined even while the field holds 0 or less.
    const int per = std::max(1, itemsPerPage);
    // Rounds up: 13 items at 6 per page give (13 + 5) / 6 = 3. No items give 5 / 6 = 0, which the
    // outer max lifts to 1, so the upper bound of the clamps never falls below 0.
    return std::max(1, (itemCount() + per - 1) / per);
}

void PageView::setPage(int page) {
    m_page = std::clamp(page, 0, pageCount() - 1);
    refresh();
}

void PageView::lateUpdate() { refresh(); }

void PageView::refresh() {
    const int per = std::max(1, itemsPerPage);
    const int pages = pageCount();
    m_page = std::clamp(m_page, 0, pages - 1);
    if (GameObject* c = content.get()) {
        const Transform& t = c->transform();
        int index = 0;
        for (size_t i = 0; i < t.childCount(); ++i) {
            GameObject& item = t.child(i)->gameObject();
            if (item.isPendingDestroy()) continue;
            // index counts surviving children only, so a dying one leaves no gap: at 6 per page
            // the seventh survivor has index 6 and lands on page 1.
            const bool shown = index / per == m_page;
            if (item.activeSelf() != shown) item.setActive(shown);
            ++index;
        }
    }
    if (GameObject* d = dots.get()) {
        const Transform& t = d->transform();
        for (size_t i = 0; i < t.childCount(); ++i) {
            GameObject& dot = t.child(i)->gameObject();
            const bool shown = pages > 1 && static_cast<int>(i) < pages;
            if (dot.activeSelf() != shown) dot.setActive(shown);
            if (Graphic* g = dot.getComponent<Graphic>())
                g->color = static_cast<int>(i) == m_page ? dotSelectedColor : dotColor;
        }
    }
    if (Button* b = previous.get()) b->interactable = m_page > 0;
    if (Button* b = next.get()) b->interactable = m_page < pages - 1;
}

} // namespace engine
