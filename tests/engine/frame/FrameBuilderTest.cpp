/*
 * Turns a small world into a frame description and checks what a renderer would be given:
 * interface items, canvases, mesh batches, shadows and sky. A test fills the world, calls build(),
 * which steps the world once and then writes the description, and reads the result from the one
 * shared output. A second build() overwrites that output, so item pointers taken earlier must not
 * be used after it. The last test passes the same description on to a submitter that just counts.
 */
#include <gtest/gtest.h>

#include "engine/frame/FrameBuilder.h"
#include "engine/frame/FrameSubmitter.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/MeshRenderer.h"
#include "engine/ui/UiFixture.h"

namespace {

using engine::FrameDescription;
using engine::GameObject;
using engine::FrameLayer;
using engine::FrameUiItem;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// A 540 x 960 screen with a camera, a world-space canvas and a screen canvas.
class FrameBuild : public uitest::UiTest {
public:
    engine::FrameBuilder builder;
    FrameDescription out;

    void SetUp() override {
        world.system<engine::Screen>().setSize(540, 960);
        auto* cam = world.createObject("cam");
        cam->setTag("MainCamera");
        camera = cam->addComponent<engine::Camera>();
    }
    const FrameDescription& build() {
        // The world takes one frame before the description is made, so what the test has just
        // created is built as it stands after a step.
        world.step(1.0 / 60);
        builder.build(world, engine::FrameBuilder::mainCameraView(world, 540, 960), 540, 960, out);
        return out;
    }
    // Where an item's own point lands (screen pixels, y down, for the screen layer).
    static Vec2 at(const FrameUiItem& item, Vec2 local) {
        // The 1 in w lets the transform's translation apply; with 0 the point would keep its scale
        // and turn but lose its place.
        const Vec4 p = item.transform * Vec4(local, 0, 1);
        return Vec2(p.x, p.y);
    }
    // Gives the first item whose source object has this name, or null when the object drew
    // nothing. Tests that dereference the result directly rely on the item being there.
    const FrameUiItem* itemOf(const char* object) const {
        for (const auto& it : out.items)
            if (it.source && it.source->gameObject().name() == object) return &it;
        return nullptr;
    }
    engine::Camera* camera = nullptr;
};

TEST_F(FrameBuild, InterfaceItemsComeBackToFrontWithTheirPlaceColourAndWords) {
    GameObject* sign = world.createObject("Sign");
    sign->addComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    sign->transform().setPosition({0, 0, 20});
    // At 0.01 the 200 x 50 board measures 2 x 0.5 world units.
    sign->transform().setLocalScale(Vec3(0.01f));
    image("board", sign, {0, 0}, {200, 50});
    GameObject* hud = canvas("Hud", 1);
    GameObject* over = canvas("Over", 5);
    // The image is as large as the 1080 x 1920 reference, so on this 540 x 960 screen, at half
    // scale, it should cover the screen exactly.
    auto* bg = image("bg", hud, {0, 0}, {1080, 1920})->getComponent<engine::Image>();
    bg->sprite.name = "panel";
    bg->color = engine::Color{0.2f, 0.4f, 0.6f, 0.8f};
    auto* label = box("label", hud, {0, 0}, {400, 100})->addComponent<engine::Text>();
    label->text = "HOLD TO RUN";
    label->fontSize = 60;
    label->alignment = engine::TextAnchor::MiddleRight;
    // Inactive, so it must be missing from the order checked below.
    image("hidden", hud, {0, 0}, {10, 10})->setActive(false);
    image("cursor", over, {0, 0}, {20, 20});
    build();

    std::vector<std::string> order;
    for (const auto& it : out.items) order.push_back(it.source->gameObject().name());
    // The world canvas comes first, then the screen canvases by sorting order 1 and 5. Inside Hud
    // the items keep the order they were created in, so the label is drawn over the background.
    EXPECT_EQ(order, (std::vector<std::string>{"board", "bg", "label", "cursor"}));
    ASSERT_EQ(out.canvases.size(), 3u);
    EXPECT_EQ(out.canvases[0].layer, FrameLayer::World);
    EXPECT_EQ(out.canvases[1].sortingOrder, 1);
    EXPECT_EQ(out.canvases[2].sortingOrder, 5);
    EXPECT_EQ(itemOf("board")->layer, FrameLayer::World);
    // An item refers to its canvas by index into out.canvases; 2 is Over, the last of the three.
    EXPECT_EQ(itemOf("cursor")->canvas, 2);

    // The whole-screen background: its own top-left corner is the screen's.
    const FrameUiItem& b = *itemOf("bg");
    EXPECT_EQ(b.kind, FrameUiItem::Kind::Image);
    EXPECT_EQ(out.spriteName(b), "panel");
    const Vec2 tl = at(b, {0, 0}), br = at(b, b.size);
    EXPECT_NEAR(tl.x, 0, 1e-3f);
    EXPECT_NEAR(tl.y, 0, 1e-3f);
    EXPECT_NEAR(br.x, 540, 1e-3f);
    EXPECT_NEAR(br.y, 960, 1e-3f);
    EXPECT_FLOAT_EQ(b.color.w, 0.8f);
    EXPECT_FLOAT_EQ(b.color.z, 0.6f);
    EXPECT_FALSE(b.filled);

    const FrameUiItem& t = *itemOf("label");
    EXPECT_EQ(t.kind, FrameUiItem::Kind::Text);
    EXPECT_EQ(out.text(t), "HOLD TO RUN");
    EXPECT_EQ(t.hAlign, engine::TextHAlign::Right);
    EXPECT_EQ(t.vAlign, engine::TextVAlign::Middle);
    EXPECT_FLOAT_EQ(t.fontSize, 60.0f);
    EXPECT_NEAR(t.rasterPixels, 30.0f, 1e-3f) << "60 reference pixels on a screen half the reference";
    // The middle of the item's box must land in the middle of the screen: 540 / 2 = 270 and 960 /
    // 2 = 480.
    const Vec2 centre = at(t, t.size * 0.5f);
    EXPECT_NEAR(centre.x, 270, 1e-3f);
    EXPECT_NEAR(centre.y, 480, 1e-3f);
}

TEST_F(FrameBuild, FillsAreFansAndAStraightFillKeepsItsBoxAsTheClip) {
    GameObject* hud = canvas("Hud");
    // What a fill should produce: the least number of fan points, where 0 means no item at all,
    // and whether the item carries a clip box.
    struct Row {
        const char* name;
        engine::FillMethod method;
        float amount;
        int points;
        bool clipped;
    };
    const Row rows[] = {
        {"half", engine::FillMethod::Horizontal, 0.5f, 4, true},
        {"empty", engine::FillMethod::Horizontal, 0.0f, 0, false},
        {"radial", engine::FillMethod::Radial360, 0.25f, 3, false},
    };
    for (const Row& r : rows) {
        auto* img = image(r.name, hud, {0, 0}, {400, 40})->getComponent<engine::Image>();
        img->fillMethod = r.method;
        img->setFillAmount(r.amount);
    }
    build();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const FrameUiItem* it = itemOf(r.name);
        if (r.points == 0) {
            EXPECT_EQ(it, nullptr) << "nothing shows, nothing is drawn";
            continue;
        }
        ASSERT_NE(it, nullptr);
        EXPECT_TRUE(it->filled);
        EXPECT_EQ(it->radial, r.method == engine::FillMethod::Radial360);
        // A lower bound, because a radial fan may use more points than the three a wedge needs; a
        // straight fill needs the four corners of its box.
        EXPECT_GE(it->fillCount, r.points);
        EXPECT_EQ(it->clipped, r.clipped);
    }
    const FrameUiItem& half = *itemOf("half");
    const Vec2 size = half.size;
    EXPECT_NEAR(half.clipMin.x, 0, 1e-3f);
    EXPECT_NEAR(half.clipMax.x, size.x * 0.5f, 1e-3f) << "a left-origin half fill keeps the left half";
    EXPECT_NEAR(half.clipMin.y, 0, 1e-3f);
    EXPECT_NEAR(half.clipMax.y, size.y, 1e-3f);
}

TEST_F(FrameBuild, MeshesShareOneInstanceListAndTheSkyFollowsTheCamera) {
    for (int i = 0; i < 3; ++i) world.createObject("box")->addComponent<engine::MeshRenderer>()->shape = engine::MeshShape::Box;
    auto* ball = world.createObject("ball")->addComponent<engine::MeshRenderer>();
    ball->shape = engine::MeshShape::Sphere;
    auto* glass = world.createObject("glass")->addComponent<engine::MeshRenderer>();
    // Half alpha puts the mesh in a see-through batch of its own. It is also the one object here
    // that asks for a shadow, hence the single shadow entry below.
    glass->color.a = 0.5f;
    glass->castShadow = true;
    camera->backgroundColor = engine::Color{0.1f, 0.2f, 0.3f, 1};
    build();

    ASSERT_EQ(out.batches.size(), 3u);
    uint32_t next = 0;
    for (const auto& b : out.batches) {
        // With first equal to the running total, no instance is skipped or shared between batches:
        // the three boxes, the ball and the glass add up to 5.
        EXPECT_EQ(b.first, next) << "batches lie back to back";
        next += b.count;
    }
    EXPECT_EQ(next, out.instances.size());
    EXPECT_EQ(out.instances.size(), 5u);
    EXPECT_TRUE(out.batches.back().transparent) << "see-through last";
    EXPECT_FALSE(out.batches.front().transparent);
    EXPECT_EQ(out.shadows.size(), 1u);
    EXPECT_FLOAT_EQ(out.skyTop.z, 0.3f);
    EXPECT_GT(out.skyBottom.x, out.skyTop.x) << "the horizon is paler";

    // Colours set on the builder win over the camera's background, which the first build used for
    // the sky.
    builder.setSky(Vec4(1, 0, 0, 1), Vec4(0, 1, 0, 1));
    build();
    EXPECT_EQ(out.skyTop, Vec4(1, 0, 0, 1));
}

TEST_F(FrameBuild, TheNullSubmitterCountsWhatItWasGiven) {
    GameObject* hud = canvas("Hud");
    image("a", hud, {0, 0}, {10, 10});
    box("b", hud, {0, 0}, {100, 40})->addComponent<engine::Text>()->text = "x";
    world.createObject("m")->addComponent<engine::MeshRenderer>();
    engine::NullSubmitter null;
    null.submit(build());
    null.submit(build());
    // Frames add up over the two submits, while the other counts describe the latest frame: one
    // image after two submits, not two.
    EXPECT_EQ(null.counts().frames, 2);
    EXPECT_EQ(null.counts().images, 1);
    EXPECT_EQ(null.counts().texts, 1);
    EXPECT_EQ(null.counts().instances, 1);
    EXPECT_EQ(null.counts().batches, 1);
}

} // namespace
