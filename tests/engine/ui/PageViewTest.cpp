// Paging: one page of the content shows at a time; dots and arrows follow.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"

namespace {

using engine::GameObject;

class Paging : public ::testing::Test {
public:
    engine::World world;
    GameObject* content = nullptr;
    GameObject* dots = nullptr;
    engine::PageView* view = nullptr;
    engine::Button* prev = nullptr;
    engine::Button* next = nullptr;

    // Sets up a pager and steps once so that the view has taken in its content before a test
    // looks. It may be called again on the same world; the members then point at the new pager, so
    // the old one should be destroyed first.
    void build(int items, int perPage, int dotCount = 4) {
        auto* o = world.createObject("pager");
        view = o->addComponent<engine::PageView>();
        view->itemsPerPage = perPage;
        content = world.createObject("content", &o->transform());
        for (int i = 0; i < items; ++i) world.createObject("item" + std::to_string(i), &content->transform());
        dots = world.createObject("dots", &o->transform());
        for (int i = 0; i < dotCount; ++i)
            world.createObject("dot", &dots->transform())->addComponent<engine::Image>();
        prev = world.createObject("prev", &o->transform())->addComponent<engine::Button>();
        next = world.createObject("next", &o->transform())->addComponent<engine::Button>();
        view->content = content;
        view->dots = dots;
        view->previous = prev;
        view->next = next;
        view->dotColor = engine::Color{0, 0, 0, 1};
        view->dotSelectedColor = engine::Color{1, 0, 0, 1};
        world.step(1.0 / 60);
    }
    // Returns child indices, not names, and looks at each item's own active flag, so it shows
    // which items the view switched on.
    std::vector<int> shownItems() const {
        std::vector<int> out;
        for (size_t i = 0; i < content->transform().childCount(); ++i)
            if (content->transform().child(i)->gameObject().activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    int shownDots() const {
        int n = 0;
        for (size_t i = 0; i < dots->transform().childCount(); ++i) n += dots->transform().child(i)->gameObject().activeSelf();
        return n;
    }
};

struct Case {
    int items, perPage;
    int pages;
    std::vector<int> lastPage; // items shown on the last page
};

// The page count is the items divided by the page size, rounded up, but at least 1: 7 items by 3
// give 3 pages with item 6 alone on the last, and no items still give one page.
TEST_F(Paging, PagesForEmptyOneFullAndPartialContent) {
    const Case cases[] = {
        {0, 3, 1, {}},
        {1, 3, 1, {0}},
        {3, 3, 1, {0, 1, 2}},
        {6, 3, 2, {3, 4, 5}},
        {7, 3, 3, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items");
        build(c.items, c.perPage);
        EXPECT_EQ(view->pageCount(), c.pages);
        // Out-of-range pages are clamped: 99 goes to the last page, and -1 below goes to page 0.
        view->setPage(99);
        EXPECT_EQ(view->page(), c.pages - 1);
        EXPECT_EQ(shownItems(), c.lastPage);
        // There are four dots and at most three pages, so spare dots must be hidden; a single page
        // shows none at all.
        EXPECT_EQ(shownDots(), c.pages > 1 ? c.pages : 0);
        EXPECT_FALSE(next->interactable);
        EXPECT_EQ(prev->interactable, c.pages > 1);
        view->setPage(-1);
        EXPECT_EQ(view->page(), 0);
        EXPECT_FALSE(prev->interactable);
        // The fixture's world lives through the whole loop, so this case's pager goes, with a step
        // to finish it, before the next build.
        world.destroy(&view->gameObject());
        world.step(1.0 / 60);
    }
}

TEST_F(Paging, ArrowsStepPagesAndTheCurrentDotIsMarked) {
    build(7, 3);
    EXPECT_EQ(shownItems(), (std::vector<int>{0, 1, 2}));
    view->nextPage();
    EXPECT_EQ(shownItems(), (std::vector<int>{3, 4, 5}));
    // Page 1 of 0 to 2 has neighbours on both sides, so both arrows work.
    EXPECT_TRUE(prev->interactable);
    EXPECT_TRUE(next->interactable);
    auto dotColor = [&](int i) { return dots->transform().child(static_cast<size_t>(i))->gameObject().getComponent<engine::Image>()->color; };
    // The two colours set in build() differ only in red, so red alone tells the current dot from
    // the others.
    EXPECT_EQ(dotColor(1).r, 1.0f);
    EXPECT_EQ(dotColor(0).r, 0.0f);
    view->previousPage();
    EXPECT_EQ(view->page(), 0);
}

TEST_F(Paging, ContentRebuiltInOneFrameShowsOnItsPageAndDyingItemsDoNotCount) {
    build(7, 3);
    view->setPage(2);
    // Replace the content: the old items are being destroyed this frame.
    for (size_t i = 0; i < content->transform().childCount(); ++i) world.destroy(&content->transform().child(i)->gameObject());
    for (int i = 0; i < 2; ++i) world.createObject("fresh", &content->transform());
    // Asked before any step: just the 2 fresh items count, giving one page, where counting the 7
    // dying ones too would give 9 items and three pages.
    EXPECT_EQ(view->pageCount(), 1);
    world.step(1.0 / 60);
    // The view was on page 2, which no longer exists, so it falls back to the last page left.
    EXPECT_EQ(view->page(), 0);
    EXPECT_EQ(shownItems(), (std::vector<int>{0, 1}));
}

} // namespace
