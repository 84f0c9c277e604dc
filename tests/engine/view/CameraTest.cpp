/*
 * Checks the camera's conversions between world, viewport and screen points, its matrices and
 * rays, and how the main camera is chosen. A screen point counts pixels from the top left, a
 * viewport point runs from 0 to 1 from the bottom left, and in both z is the distance in front of
 * the camera. The tests compare the conversions with each other, with figures worked out by hand,
 * and with the projection and view matrices. The screen size comes from the world's Screen system,
 * so a test sets it before it relies on pixels or aspect.
 */
#include "engine/view/Camera.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/view/Screen.h"

namespace {

using engine::Camera;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Compares each axis on its own with an absolute tolerance, in the unit of the values: world
// units, pixels or viewport fractions. The text tells which conversion failed.
void expectNear(const Vec3& got, const Vec3& want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

class CameraTest : public ::testing::Test {
protected:
    // Adds the camera to the shared world, where it stays until the test ends. A test that makes
    // several has to switch off those that must not count.
    Camera* makeCamera(const char* name, bool orthographic = false) {
        auto* o = world.createObject(name);
        auto* c = o->addComponent<Camera>();
        c->orthographic = orthographic;
        return c;
    }
    engine::World world;
};

// Both camera kinds, a portrait and a landscape screen, a plain and a turned
// camera: every conversion undoes its inverse.
TEST_F(CameraTest, ConversionsRoundTrip) {
    struct Pose {
        const char* name;
        Vec3 position, euler;
    };
    const Pose poses[] = {{"at the origin", Vec3(0), Vec3(0)}, {"turned", Vec3(2, 5, -10), Vec3(30, 45, 10)}};
    const Vec2 screens[] = {{1080, 1920}, {1920, 1080}};
    // Given in the camera's own space. They need not be on screen: with orthographic size 6 in
    // portrait the half width is 6 * 1080 / 1920 = 3.375, so x = -4 gives a viewport x of about
    // -0.09. The conversions must not clamp such values.
    const Vec3 worldPoints[] = {{0, 0, 10}, {3, -2, 7}, {-4, 6, 25}};
    for (bool ortho : {false, true})
        for (const Vec2& s : screens)
            for (const Pose& pose : poses) {
                const std::string what = std::string(ortho ? "orthographic " : "perspective ") +
                                         std::to_string(int(s.x)) + "x" + std::to_string(int(s.y)) + " " + pose.name;
                SCOPED_TRACE(what);
                // A new world for each combination, so screen size and camera never carry over.
                engine::World w;
                w.system<engine::Screen>().setSize(int(s.x), int(s.y));
                auto* cam = w.createObject("cam")->addComponent<Camera>();
                cam->orthographic = ortho;
                cam->orthographicSize = 6;
                cam->transform().setPosition(pose.position);
                cam->transform().setEulerAngles(pose.euler);
                EXPECT_FLOAT_EQ(cam->aspect(), s.x / s.y);

                for (Vec3 local : worldPoints) {
                    const Vec3 p = cam->transform().transformPoint(local); // in front of the camera
                    const Vec3 sp = cam->worldToScreenPoint(p);
                    // Depth is measured along the camera's forward axis, not as the straight
                    // distance to the point, so it equals the local z whatever the pose.
                    EXPECT_NEAR(sp.z, local.z, 1e-3f);
                    expectNear(cam->screenToWorldPoint(sp), p, 2e-3f, "world -> screen -> world");
                    const Vec3 vp = cam->worldToViewportPoint(p);
                    expectNear(cam->viewportToWorldPoint(vp), p, 2e-3f, "world -> viewport -> world");
                    expectNear(cam->viewportToScreenPoint(vp), sp, 1e-2f, "viewport -> screen");
                    expectNear(cam->screenToViewportPoint(sp), vp, 1e-5f, "screen -> viewport");
                }
                // Two opposite corners of the view and a point inside it, each at another depth;
                // this runs the round trip from the other end.
                const Vec3 viewportPoints[] = {{0, 0, 1}, {1, 1, 5}, {0.25f, 0.8f, 40}};
                for (const Vec3& v : viewportPoints)
                    expectNear(cam->worldToViewportPoint(cam->viewportToWorldPoint(v)), v, 1e-4f,
                               "viewport -> world -> viewport");
            }
}

TEST_F(CameraTest, ScreenPointsStartTopLeftAndViewportPointsBottomLeft) {
    world.system<engine::Screen>().setSize(1000, 500);
    Camera* cam = makeCamera("cam");
    cam->fieldOfView = 90; // tan(45) = 1: at depth d the view is 2d high and 4d wide
    struct Case {
        Vec3 world, viewport, screen;
    };
    // At depth 3 the view is 6 high and 12 wide. For (3, -1.5, 3) the viewport is x = 0.5 + 3/12 =
    // 0.75 and y = 0.5 - 1.5/6 = 0.25; on screen that is 750 and (1 - 0.25) * 500 = 375, since y
    // is flipped.
    const Case cases[] = {
        {{0, 0, 3}, {0.5f, 0.5f, 3}, {500, 250, 3}},
        {{6, 0, 3}, {1, 0.5f, 3}, {1000, 250, 3}},
        {{-6, 3, 3}, {0, 1, 3}, {0, 0, 3}},
        {{3, -1.5f, 3}, {0.75f, 0.25f, 3}, {750, 375, 3}},
    };
    for (const auto& c : cases) {
        expectNear(cam->worldToViewportPoint(c.world), c.viewport, 1e-5f, "viewport");
        expectNear(cam->worldToScreenPoint(c.world), c.screen, 1e-3f, "screen");
    }

    cam->orthographic = true;
    cam->orthographicSize = 5; // 10 high, 20 wide
    // The half height is 5 and the half width 5 * 2 = 10, so this is the top right corner, at any
    // depth.
    expectNear(cam->worldToScreenPoint({10, 5, 2}), {1000, 0, 2}, 1e-3f, "orthographic corner");
    expectNear(cam->worldToScreenPoint({-10, -5, 2}), {0, 500, 2}, 1e-3f, "orthographic corner");
}

TEST_F(CameraTest, MatricesProjectLikeTheConversions) {
    world.system<engine::Screen>().setSize(540, 960);
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* cam = makeCamera("cam", ortho);
        cam->transform().setPosition({1, 8, -12});
        cam->transform().setEulerAngles({25, -20, 0});
        // The view matrix is applied first, then the projection; the order cannot be swapped.
        const engine::Mat4 pv = cam->projectionMatrix() * cam->viewMatrix();
        for (Vec3 local : {Vec3(0, 0, 5), Vec3(2, 1, 20), Vec3(-3, -4, 60)}) {
            const Vec3 p = cam->transform().transformPoint(local);
            const Vec4 clip = pv * Vec4(p, 1);
            ASSERT_GT(clip.w, 0) << "a point in front of the camera";
            // After the division by w the visible range is -1 to 1, which * 0.5 + 0.5 turns into
            // the viewport's 0 to 1.
            const Vec3 ndc = Vec3(clip) / clip.w;
            const Vec3 vp = cam->worldToViewportPoint(p);
            EXPECT_NEAR(ndc.x * 0.5f + 0.5f, vp.x, 1e-4f);
            EXPECT_NEAR(ndc.y * 0.5f + 0.5f, vp.y, 1e-4f);
            EXPECT_GT(ndc.z, -1);
            EXPECT_LT(ndc.z, 1);
        }
        // The near plane maps to depth -1 and the far plane to +1.
        auto depthAt = [&](float d) {
            // Depth of a point d units straight ahead, after the same division by w.
            const Vec4 clip = pv * Vec4(cam->transform().transformPoint({0, 0, d}), 1);
            return clip.z / clip.w;
        };
        EXPECT_NEAR(depthAt(cam->nearClipPlane), -1.0f, 1e-3f);
        EXPECT_NEAR(depthAt(cam->farClipPlane), 1.0f, 1e-3f);
        // Both passes share one world, so this camera is switched off before the next is made.
        cam->gameObject().setActive(false);
    }
}

TEST_F(CameraTest, RaysRunThroughTheScreenPoint) {
    world.system<engine::Screen>().setSize(1080, 1920);
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* cam = makeCamera("cam", ortho);
        cam->transform().setPosition({0, 10, -5});
        cam->transform().setEulerAngles({40, 10, 0});
        const Vec2 s(200, 1500);
        const engine::Ray r = cam->screenPointToRay(s);
        EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
        expectNear(r.origin, cam->screenToWorldPoint({s, cam->nearClipPlane}), 1e-3f, "starts on the near plane");
        const Vec3 far = cam->screenToWorldPoint({s, 30});
        // The length of the way to the far point measured along the ray. getPoint(along) is then
        // the spot on the ray nearest to that point, and the two agree only if the ray really runs
        // through it. The length is not simply 30 minus the near distance, because a perspective
        // ray is slanted.
        const float along = glm::dot(far - r.origin, r.direction);
        expectNear(r.getPoint(along), far, 2e-3f, "passes through the point at depth 30");
        if (ortho) expectNear(r.direction, cam->transform().forward(), 1e-5f, "parallel rays");
        cam->gameObject().setActive(false);
    }
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    Camera* cam = makeCamera("cam", true);
    cam->orthographicSize = 4;
    auto& screen = world.system<engine::Screen>();
    screen.setSize(1000, 2000);
    // The size of 4 is half the height. At aspect 0.5 the half width is 2, so x = 2 is the right
    // edge; at aspect 2 it is 8. No frame is stepped after setSize(), so the new size must count
    // at once.
    EXPECT_FLOAT_EQ(cam->worldToViewportPoint({2, 0, 1}).x, 1.0f);
    screen.setSize(2000, 1000);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    EXPECT_FLOAT_EQ(cam->worldToViewportPoint({8, 0, 1}).x, 1.0f);
    EXPECT_EQ(cam->pixelWidth(), 2000);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    EXPECT_EQ(Camera::main(world), nullptr);
    Camera* a = makeCamera("a");
    Camera* b = makeCamera("b");
    EXPECT_EQ(Camera::main(world), a) << "none tagged: the first enabled";
    b->gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(world), b);
    {
        // Its camera has the tag too, so a search that was not bound to the given world would find
        // the wrong one.
        engine::World newer; // a world made later has its own cameras
        newer.createObject("other")->addComponent<Camera>()->gameObject().setTag("MainCamera");
        EXPECT_EQ(Camera::main(world), b);
        EXPECT_NE(Camera::main(newer), nullptr);
        EXPECT_NE(Camera::main(newer), b);
    }
    b->setEnabled(false);
    EXPECT_EQ(Camera::main(world), a) << "a disabled tagged camera does not count";
    b->setEnabled(true);
    b->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(world), a) << "nor one on an inactive object";
    a->gameObject().setActive(false);
    // Both cameras are enabled but sit on inactive objects, so there is none to fall back on.
    EXPECT_EQ(Camera::main(world), nullptr);
    // Makes b the tagged, active camera again, so that only its destruction can explain the null
    // below. Camera a stays inactive.
    b->gameObject().setActive(true);
    world.destroy(&b->gameObject());
    world.step(0.01);
    EXPECT_EQ(Camera::main(world), nullptr) << "a destroyed camera is gone";

    Camera* c = makeCamera("c");
    Camera* d = makeCamera("d");
    c->depth = 5;
    d->depth = -1;
    // Sorted by rising depth: d with -1 comes before c with 5 although c was made first. The
    // inactive a is left out, hence two.
    const auto all = Camera::allCameras(world);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], d);
    EXPECT_EQ(all[1], c);
}

} // namespace
