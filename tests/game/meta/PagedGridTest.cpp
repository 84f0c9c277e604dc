// The paged grid builder: pages of item copies, the last one partial.
#include <filesystem>
#include <fstream>

#include "MetaFixture.h"
#include "game/meta/pageViewShop.h"

namespace {

// Swaps the real content for a temporary directory with one bare page and one bare item, so that
// the child counts hold nothing but what the builder added.
class PagedGrid : public MetaFixture {
public:
    std::filesystem::path dir;
    void SetUp() override {
        MetaFixture::SetUp();
        // The test's name is part of the path, which keeps different tests out of each other's
        // files.
        dir = std::filesystem::temp_directory_path() /
              ("br-pages-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir / "Pages");
        std::ofstream(dir / "Pages" / "Page.json") << R"({"name": "Page"})";
        std::ofstream(dir / "Pages" / "Item.json") << R"({"name": "Item"})";
        w().system<engine::Content>().setContentDir(dir.string());
    }
    void TearDown() override {
        // The world goes first, while its content directory still exists.
        MetaFixture::TearDown();
        std::error_code ec;
        // With an error code, a failed removal does not throw out of the teardown.
        std::filesystem::remove_all(dir, ec);
    }
};

TEST_F(PagedGrid, PagesForNoneOneAFullAndAPartialLastPage) {
    struct Case {
        float items;
        std::vector<size_t> perPage;
    };
    // With 6 items to a page, 13 items give pages of 6, 6 and 1, so countPage is 3; 6 items fill
    // one page and add no empty second one.
    const Case cases[] = {{0, {}}, {1, {1}}, {6, {6}}, {7, {6, 1}}, {13, {6, 6, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items");
        restart();
        auto* o = inactive("pages");
        auto* p = o->addComponent<pageViewShop>();
        p->allProduct = c.items;
        p->countBtnOnePage = 6;
        p->prbPanel.name = "Pages/Page";
        p->prbItemProduct.name = "Pages/Item";
        o->setActive(true);
        // countPage is static and outlives restart, so a count that was not started afresh would
        // show up in the later rows.
        EXPECT_EQ(pageViewShop::countPage, static_cast<int>(c.perPage.size()));
        EXPECT_EQ(p->countItemProductNow, static_cast<int>(c.items));
        // Building uses allProduct up; the total stays readable in countItemProductNow.
        EXPECT_EQ(p->allProduct, 0.0f);
        ASSERT_EQ(o->transform().childCount(), c.perPage.size());
        for (size_t i = 0; i < c.perPage.size(); ++i) EXPECT_EQ(o->transform().child(i)->childCount(), c.perPage[i]);
        // Only the first enable builds.
        o->setActive(false);
        o->setActive(true);
        EXPECT_EQ(o->transform().childCount(), c.perPage.size());
    }
}

} // namespace
