/*
 * Covers how images are filled and how canvases become draw lists. The fill tests work on Image
 * alone: they check the clamping of the amount, then take the polygon from fillShape and measure
 * it with the small geometry helpers. The draw list test builds three canvases with a mix of
 * visible and invisible elements, runs a frame and compares the order, rectangles, colours and
 * font size in ui.drawLists().
 */
#include "UiFixture.h"

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"

namespace uitest {
namespace {

using engine::FillMethod;
using engine::Image;
using engine::UiRect;

TEST(ImageFill, AmountIsClampedToZeroToOne) {
    engine::World w;
    Image* img = w.createObject("img")->addComponent<Image>();
    // Values out of range go to the nearer end, and a value that is not a number counts as 0.
    const float in[] = {0.25f, 1.5f, -2.0f, std::nanf(""), 1.0f, 0.0f};
    const float want[] = {0.25f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    for (size_t i = 0; i < std::size(in); ++i) {
        img->setFillAmount(in[i]);
        EXPECT_EQ(img->fillAmount(), want[i]) << "set " << in[i];
    }
    // Content writes the field itself; the value read is clamped all the same.
    const auto* type = engine::ComponentRegistry::instance().find("Image");
    // The registry is shared by the whole process, so another test may have filled it already.
    // Registering only when Image is absent lets this test run alone or after others.
    if (!type) {
        engine::registerUiComponents(engine::ComponentRegistry::instance());
        type = engine::ComponentRegistry::instance().find("Image");
    }
    *static_cast<float*>(type->field("fillAmount")->address(img)) = 3.0f;
    EXPECT_EQ(img->fillAmount(), 1.0f);
}

// Sums the cross products of neighbouring corners and halves the result. Each edge of the 2 x 2
// square adds 2, so 8 / 2 = 4. The absolute value makes the direction of the corners irrelevant.
float polygonArea(const Vec2* p, int n) {
    float a = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 &u = p[i], &v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) * 0.5f;
}

bool insideTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 q) {
    auto side = [](Vec2 u, Vec2 v, Vec2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
    const float d1 = side(a, b, q), d2 = side(b, c, q), d3 = side(c, a, q);
    // The point is outside only if it lies to the left of one edge and to the right of another.
    // Either winding works, and a point on an edge counts as inside.
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// Drawn as a triangle fan around its first point.
bool insideFan(const Vec2* p, int n, Vec2 q) {
    // Four points give the triangles 0, 1, 2 and 0, 2, 3. With fewer than three points the loop
    // does not run and nothing is inside.
    for (int i = 1; i + 1 < n; ++i)
        if (insideTriangle(p[0], p[i], p[i + 1], q)) return true;
    return false;
}

// The visible share of a 2 x 2 square for each fill, and a point that must
// show and one that must not.
TEST(ImageFill, ShapeCoversTheFilledShare) {
    const UiRect square{{-1, -1}, {1, 1}};
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float share;
        Vec2 shown, hidden;
    };
    // The square is 4 units in area with y upwards. A clockwise eighth from the bottom is the
    // triangle from the centre to (0, -1) and (-1, -1), with area 0.5 = 4 * 0.125. With seven
    // eighths from the left, the gap is the wedge just before the start, below the left middle.
    // FillMethod::None ignores the amount.
    const Case cases[] = {
        {"whole", FillMethod::None, 0, true, 0.3f, 1.0f, {0.9f, 0.9f}, {2, 2}},
        {"left quarter", FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {-0.8f, 0}, {-0.2f, 0}},
        {"from the right", FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {0.8f, 0}, {0.2f, 0}},
        {"bottom half", FillMethod::Vertical, 0, true, 0.5f, 0.5f, {0, -0.5f}, {0, 0.5f}},
        {"from the top", FillMethod::Vertical, 1, true, 0.5f, 0.5f, {0, 0.5f}, {0, -0.5f}},
        {"radial eighth", FillMethod::Radial360, 0, true, 0.125f, 0.125f, {-0.3f, -0.9f}, {0.3f, -0.9f}},
        {"radial quarter clockwise from the bottom", FillMethod::Radial360, 0, true, 0.25f, 0.25f, {-0.5f, -0.5f},
         {0.5f, -0.5f}},
        {"radial quarter the other way", FillMethod::Radial360, 0, false, 0.25f, 0.25f, {0.5f, -0.5f},
         {-0.5f, -0.5f}},
        {"radial half from the top", FillMethod::Radial360, 2, true, 0.5f, 0.5f, {0.5f, 0}, {-0.5f, 0}},
        {"radial seven eighths", FillMethod::Radial360, 3, true, 0.875f, 0.875f, {0.5f, -0.5f}, {-0.9f, -0.3f}},
        {"radial full", FillMethod::Radial360, 1, true, 1.0f, 1.0f, {0.9f, -0.9f}, {1.1f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 pts[Image::kMaxFillPoints];
        const int n = Image::fillShape(square, c.method, c.origin, c.clockwise, c.amount, pts);
        // Stops this test before the points are used if they do not form a polygon or the count
        // exceeds the buffer.
        ASSERT_GE(n, 3);
        ASSERT_LE(n, Image::kMaxFillPoints);
        EXPECT_NEAR(polygonArea(pts, n), 4.0f * c.share, 1e-4f);
        EXPECT_TRUE(insideFan(pts, n, c.shown));
        EXPECT_FALSE(insideFan(pts, n, c.hidden));
    }
    Vec2 pts[Image::kMaxFillPoints];
    // Nothing filled means no points at all, not a polygon without area; a negative amount is
    // treated as zero.
    EXPECT_EQ(Image::fillShape(square, FillMethod::Radial360, 0, true, 0.0f, pts), 0);
    EXPECT_EQ(Image::fillShape(square, FillMethod::Horizontal, 0, true, -1.0f, pts), 0);
}

TEST_F(UiTest, DrawListsAreBackToFrontWithEffectiveColours) {
    // Half of 1080 x 1920 each way, so canvas units come out as half as many pixels in the checks
    // below.
    world.system<engine::Screen>().setSize(540, 960);
    auto* camObj = world.createObject("cam");
    camObj->addComponent<engine::Camera>();
    // Created before Hud but with the higher sorting order, so the expected order cannot come from
    // creation alone.
    GameObject* top = canvas("Top", 3);
    GameObject* hud = canvas("Hud", 1);
    GameObject* boss = world.createObject("BossCanvas");
    boss->addComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    boss->transform().setPosition({0, 0, 20});
    // At 0.01 the 200 units of the hp image are 2 world units wide, which puts its right corners
    // at x = 1.
    boss->transform().setLocalScale(Vec3(0.01f));
    image("hp", boss, {0, 0}, {200, 50});

    GameObject* bg = image("bg", hud, {0, 0}, {1080, 1920});
    bg->getComponent<Image>()->sprite.name = "panel";
    engine::Button* b = button("play", hud, {0, -300}, {400, 160});
    b->interactable = false;
    auto* label = box("label", &b->gameObject(), {0, 0}, {400, 160})->addComponent<engine::Text>();
    label->text = "PLAY";
    label->fontSize = 60;
    // Has no graphic of its own and so no draw item; it only passes its group alpha on to the
    // icon: 0.8 * 0.5 = 0.4.
    GameObject* faded = box("faded", hud, {0, 300}, {100, 100});
    faded->addComponent<engine::CanvasGroup>()->alpha = 0.5f;
    image("icon", faded, {0, 0}, {100, 100})->getComponent<Image>()->color = engine::Color{1, 0, 0, 0.8f};
    // This and the next three elements must not be listed: an inactive object, a colour with zero
    // alpha, a text without characters and a bar filled to 0.
    image("gone", hud, {0, 0}, {10, 10})->setActive(false);
    image("clear", hud, {0, 0}, {10, 10})->getComponent<Image>()->color.a = 0;
    box("empty", hud, {0, 0}, {10, 10})->addComponent<engine::Text>();
    auto* bar = image("bar", hud, {0, 800}, {600, 40})->getComponent<Image>();
    bar->fillMethod = FillMethod::Horizontal;
    bar->setFillAmount(0);
    image("cursor", top, {0, 0}, {20, 20});
    frame();

    const auto& lists = ui.drawLists();
    // The world space canvas comes first, behind the screen canvases, which follow by rising
    // sorting order.
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].canvas->gameObject().name(), "BossCanvas");
    EXPECT_EQ(lists[0].camera, camObj->getComponent<engine::Camera>());
    EXPECT_EQ(lists[1].canvas->gameObject().name(), "Hud");
    EXPECT_EQ(lists[2].canvas->gameObject().name(), "Top");

    const auto& items = lists[1].items;
    std::vector<std::string> names;
    for (auto& it : items) names.push_back(it.graphic->gameObject().name());
    // Parents come before their children and siblings keep their order of creation, so the label
    // is drawn over its button.
    EXPECT_EQ(names, (std::vector<std::string>{"bg", "play", "label", "icon"}));
    ASSERT_EQ(items.size(), 4u);

    EXPECT_EQ(items[0].image->sprite.name, "panel");
    EXPECT_NEAR(items[0].screenRect.min.x, 0, 1e-3f);
    EXPECT_NEAR(items[0].screenRect.max.y, 960, 1e-3f);
    EXPECT_FLOAT_EQ(items[1].color.a, b->disabledColor.a) << "a button that is not interactable shows its disabled tint";
    EXPECT_FLOAT_EQ(items[1].color.r, b->disabledColor.r);
    EXPECT_EQ(items[2].text->text, "PLAY");
    EXPECT_NEAR(items[2].fontSizePx, 30, 1e-3f) << "60 canvas units at half scale";
    // Screen y runs downwards: the centre is at 480, 300 units below it are 150 pixels, and half
    // the height of 160 units is 40 pixels.
    EXPECT_NEAR(items[2].screenRect.min.y, 480 + 150 - 40, 1e-3f);
    EXPECT_NEAR(items[3].color.a, 0.4f, 1e-6f) << "colour alpha times group alpha";
    EXPECT_EQ(items[3].color.r, 1.0f);

    const auto& hp = lists[0].items.at(0);
    EXPECT_NEAR(hp.worldCorners[2].x, 1.0f, 1e-5f) << "world units through the canvas scale";
    EXPECT_NEAR(hp.screenRect.center().x, 270, 1e-2f);

    b->interactable = true;
    // No frame runs in between, so drawLists() itself has to pick up the changed state.
    EXPECT_FLOAT_EQ(ui.drawLists()[1].items[1].color.a, 1.0f);
}

} // namespace
} // namespace uitest
