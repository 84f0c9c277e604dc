/*
 * Builds small canvas hierarchies and compares the rectangles the layout gives them with values
 * worked out by hand. The usual path is to write anchors, pivot, size and position on
 * RectTransforms, let apply(), a world step or a direct layout pass take them in, then read
 * rectInCanvas() or screenRect() back. Table-driven tests create a fresh engine::World per case,
 * so neither screen size nor hierarchy leaks from one row to the next, while the short ones use
 * the fixture's world. The later tests change something after a first layout and check that no
 * earlier result survives.
 */
#include "UiFixture.h"

#include "engine/ui/GridLayoutGroup.h"

namespace uitest {
namespace {

using engine::UiRect;

// Compares edge by edge rather than as whole rects, so a failure names the wrong side; the default
// tolerance of 0.01 units absorbs rounding from the anchor and scale arithmetic.
void expectRect(const UiRect& got, const UiRect& want, const std::string& what, float tol = 0.01f) {
    EXPECT_NEAR(got.min.x, want.min.x, tol) << what;
    EXPECT_NEAR(got.min.y, want.min.y, tol) << what;
    EXPECT_NEAR(got.max.x, want.max.x, tol) << what;
    EXPECT_NEAR(got.max.y, want.max.y, tol) << what;
}

// A root canvas on a screen of the given size.
GameObject* canvasOn(engine::World& w, int width = 1080, int height = 1920) {
    w.system<engine::Screen>().setSize(width, height);
    auto* root = w.createObject("Canvas");
    root->addComponent<engine::Canvas>();
    return root;
}

// Rects in canvas units (origin bottom-left, y up) and on screen (pixels,
// origin top-left), for a portrait reference screen, the same shape at half
// size, and a wider screen that shows more canvas width.
TEST_F(UiTest, AnchorsAndPivotsPlaceRectsAtEveryScreenSize) {
    struct Screen {
        int w, h;
        float canvasWidth, scale; // canvas units across, screen pixels per unit
    };
    // The expected scale is the screen height over 1920, and the canvas width is the screen width
    // over that scale: 540x960 gives 960 / 1920 = 0.5 and 540 / 0.5 = 1080 units, while 1440x1920
    // gives scale 1 and 1440 units.
    const Screen screens[] = {{1080, 1920, 1080, 1}, {540, 960, 1080, 0.5f}, {1440, 1920, 1440, 1}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        engine::World w;
        auto* root = canvasOn(w, s.w, s.h);
        // Parents have to be made before their children, because the parent object is an argument.
        // No world step runs in this test, so the rects read below rest on apply() alone.
        auto make = [&](const char* name, GameObject* parent, Vec2 pos, Vec2 size, Vec2 aMin, Vec2 aMax, Vec2 pivot) {
            auto* o = w.createObject(name, &parent->transform());
            auto* rt = o->addComponent<engine::RectTransform>();
            rt->anchorMin = aMin, rt->anchorMax = aMax, rt->pivot = pivot, rt->sizeDelta = size, rt->anchoredPosition = pos;
            rt->apply();
            return rt;
        };
        const float W = s.canvasWidth;
        auto* centre = make("centre", root, {0, 0}, {200, 100}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f});
        auto* corner = make("corner", root, {-20, -30}, {300, 150}, {1, 1}, {1, 1}, {1, 1});
        // With the x anchors at 0 and 1, sizeDelta.x is added to the parent's width instead of
        // being the width: -40 gives W - 40. The pivot then decides where the missing 40 goes: 20
        // on either side for the middle pivot here, all of it on the right for leftPivot.
        auto* band = make("band", root, {0, 50}, {-40, 200}, {0, 0}, {1, 0}, {0.5f, 0});
        auto* leftPivot = make("leftPivot", root, {0, 50}, {-40, 200}, {0, 0}, {1, 0}, {0, 0});
        auto* inset = make("inset", &corner->gameObject(), {0, 0}, {-20, -20}, {0, 0}, {1, 1}, {0.5f, 0.5f});
        // Anchored to the top-left of a parent whose own pivot is bottom centre. Anchors are
        // measured from the parent's rect and not its pivot: band's top-left is (20, 250), so 10
        // to the right with a top-left pivot gives x 30 to 130 and y 210 to 250.
        auto* off = make("offPivot", &band->gameObject(), {10, 0}, {100, 40}, {0, 1}, {0, 1}, {0, 1});
        struct Want {
            engine::RectTransform* rt;
            UiRect canvas;
        };
        // For corner, the anchor is (W, 1920) and the pivot is its own top-right, so max is (W -
        // 20, 1920 - 30) and min lies 300 x 150 further down and left. The inset child shrinks
        // that rect by 20 in both directions about its middle, which takes 10 off each side.
        const Want wants[] = {
            {centre, {{W / 2 - 100, 910}, {W / 2 + 100, 1010}}},
            {corner, {{W - 320, 1740}, {W - 20, 1890}}},
            {band, {{20, 50}, {W - 20, 250}}},
            {leftPivot, {{0, 50}, {W - 40, 250}}},
            {inset, {{W - 310, 1750}, {W - 30, 1880}}},
            {off, {{30, 210}, {130, 250}}},
        };
        for (const auto& want : wants) {
            const std::string name = want.rt->gameObject().name();
            expectRect(want.rt->rectInCanvas(), want.canvas, name + " in canvas units");
            // Turning y over swaps the edges: the canvas max.y becomes the screen min.y. At half
            // size, centre spans y 910 to 1010 in the canvas, so its screen y runs from (1920 -
            // 1010) * 0.5 = 455 to (1920 - 910) * 0.5 = 505.
            const UiRect screen{{want.canvas.min.x * s.scale, (1920 - want.canvas.max.y) * s.scale},
                                {want.canvas.max.x * s.scale, (1920 - want.canvas.min.y) * s.scale}};
            expectRect(want.rt->screenRect(), screen, name + " on screen");
        }
        EXPECT_NEAR(root->getComponent<engine::Canvas>()->scaleFactor(), s.scale, 1e-6f);
    }
}

TEST_F(UiTest, MatchingWidthKeepsTheReferenceWidth) {
    world.system<engine::Screen>().setSize(1080, 2400);
    auto* c = canvas("Canvas")->getComponent<engine::Canvas>();
    frame();
    // Matching height gives a scale of 2400 / 1920 = 1.25, and 1080 pixels / 1.25 = 864 units.
    EXPECT_FLOAT_EQ(c->rect().width(), 864.0f) << "matching height: a taller phone shows less width";
    // At 0 the width alone sets the scale: 1080 / 1080 = 1, so the extra screen height appears as
    // extra canvas units. The field is only written here, and the frame after it makes the canvas
    // take it in.
    c->matchWidthOrHeight = 0;
    frame();
    EXPECT_FLOAT_EQ(c->rect().width(), 1080.0f);
    EXPECT_FLOAT_EQ(c->rect().height(), 2400.0f);
}

// The rect transform and the Transform stay one: moving either moves both,
// and a pinned element keeps its place against its anchor when the screen changes.
TEST_F(UiTest, TransformAndAnchoredPositionMoveTogether) {
    GameObject* root = canvas("Canvas");
    GameObject* o = box("pinned", root, {-100, -100}, {100, 100}, {1, 1}, {1, 1});
    // A reference, so the reads of r.anchoredPosition below see what the layout writes back into
    // the component.
    auto& r = rt(o);
    // Canvas centred at (540, 960) on screen; the anchor is its top-right corner (540, 960) in canvas units.
    EXPECT_EQ(o->transform().localPosition(), Vec3(440, 860, 0));
    // World position is the canvas centre plus the local position: 540 + 440 = 980 and 960 + 860 =
    // 1820. Its y grows upwards, unlike that of screenRect().
    EXPECT_EQ(o->transform().position(), Vec3(980, 1820, 0)) << "y-up screen pixels";

    // The setter reaches the Transform without a frame: 540 - 200 = 340 and 960 - 50 = 910.
    r.setAnchoredPosition({-200, -50});
    EXPECT_EQ(o->transform().localPosition(), Vec3(340, 910, 0));

    // A tween or a script moves the Transform (world space): the anchored position follows.
    o->transform().setPosition({780, 1720, 5});
    frame();
    // Worked back from the world position: 780 - 540 = 240 local, less the anchor's 540, is -300;
    // 1720 - 960 = 760, less 960, is -200.
    EXPECT_NEAR(r.anchoredPosition.x, -300, 1e-3f);
    EXPECT_NEAR(r.anchoredPosition.y, -200, 1e-3f);
    EXPECT_EQ(o->transform().localPosition().z, 5) << "depth stays the Transform's";

    // A wider screen: the canvas grows to the right, the element stays 300 units from its edge.
    world.system<engine::Screen>().setSize(1440, 1920);
    frame();
    // The anchor now lies at x = 1440 and the pivot 300 to its left; the 50 is half the element's
    // width of 100, from the pivot in its middle to its right edge.
    EXPECT_NEAR(r.screenRect().max.x, 1440 - 300 + 50, 1e-2f);
    EXPECT_NEAR(r.anchoredPosition.x, -300, 1e-3f);

    // Writing the field directly takes effect at the next layout.
    r.anchoredPosition = {-10, -10};
    frame();
    EXPECT_NEAR(r.screenRect().max.x, 1440 - 10 + 50, 1e-2f);
}

TEST_F(UiTest, TransformScaleAndRotationShowInScreenRects) {
    GameObject* root = canvas("Canvas");
    GameObject* popup = box("popup", root, {0, 0}, {400, 200});
    popup->transform().setLocalScale(Vec3(0.5f));
    // Scaling works about the pivot at the screen's centre (540, 960): 400 x 200 becomes 200 x
    // 100, so x runs from 440 to 640 and y from 910 to 1010. No frame is needed after the
    // Transform is changed.
    expectRect(rt(popup).screenRect(), {{440, 910}, {640, 1010}}, "half size about the pivot");
    // The scale goes back to 1 first, so that the next rect shows the rotation alone.
    popup->transform().setLocalScale(Vec3(1));
    popup->transform().setLocalEulerAngles({0, 0, 90});
    // screenRect() covers the turned corners, so a quarter turn swaps width and height: 200 across
    // and 400 high about the same centre, which itself must not move.
    expectRect(rt(popup).screenRect(), {{440, 760}, {640, 1160}}, "turned a quarter");
    EXPECT_NEAR(rt(popup).screenCenter().x, 540, 1e-3f);
}

// Cell positions as (column x, row y) offsets of each child's top-left corner
// from the grid's top-left corner: 100 x 50 cells, 10 x 20 spacing, in a
// 400 x 300 grid, five children.
TEST_F(UiTest, GridPlacesActiveChildrenInCells) {
    using G = engine::GridLayoutGroup;
    // One grid setup and the expected offset of each child. The want list is indexed by child
    // number and not by cell, so a hidden child still needs an entry, left empty, to keep the
    // later ones in line.
    struct Case {
        const char* name;
        G::Corner corner;
        G::Axis axis;
        G::Constraint constraint;
        int count;
        engine::TextAnchor align;
        int inactive; // index of a child hidden before layout, or -1
        float padLeft, padTop;
        std::vector<Vec2> want;
    };
    const auto UL = G::Corner::UpperLeft, UR = G::Corner::UpperRight, LL = G::Corner::LowerLeft;
    const auto H = G::Axis::Horizontal, V = G::Axis::Vertical;
    const auto cols = G::Constraint::FixedColumnCount, rows = G::Constraint::FixedRowCount,
               flex = G::Constraint::Flexible;
    const auto left = engine::TextAnchor::UpperLeft;
    // Columns lie 100 + 10 = 110 apart and rows 50 + 20 = 70 apart, so child 3 of a three-column
    // grid lands at (0, 70). The flexible case also gets three columns: three need 320 units,
    // while four need 430 and the grid has 400. Centring moves the whole 320 x 120 block by (400 -
    // 320) / 2 = 40 and (300 - 120) / 2 = 90. A start corner changes the filling order inside the
    // block, which stays at the upper left.
    const Case cases[] = {
        {"three columns", UL, H, cols, 3, left, -1, 0, 0, {{0, 0}, {110, 0}, {220, 0}, {0, 70}, {110, 70}}},
        {"from the upper right", UR, H, cols, 3, left, -1, 0, 0, {{220, 0}, {110, 0}, {0, 0}, {220, 70}, {110, 70}}},
        {"from the lower left", LL, H, cols, 3, left, -1, 0, 0, {{0, 70}, {110, 70}, {220, 70}, {0, 0}, {110, 0}}},
        {"down first, two rows", UL, V, rows, 2, left, -1, 0, 0, {{0, 0}, {0, 70}, {110, 0}, {110, 70}, {220, 0}}},
        {"as many columns as fit", UL, H, flex, 0, left, -1, 0, 0, {{0, 0}, {110, 0}, {220, 0}, {0, 70}, {110, 70}}},
        {"centred block", UL, H, cols, 3, engine::TextAnchor::MiddleCenter, -1, 0, 0,
         {{40, 90}, {150, 90}, {260, 90}, {40, 160}, {150, 160}}},
        {"padding", UL, H, cols, 3, left, -1, 15, 5, {{15, 5}, {125, 5}, {235, 5}, {15, 75}, {125, 75}}},
        {"a hidden child leaves no gap", UL, H, cols, 3, left, 1, 0, 0, {{0, 0}, {}, {110, 0}, {220, 0}, {0, 70}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World w;
        // The screen size is left alone here because the checks use offsets from the grid's own
        // corner, wherever that is.
        auto* root = w.createObject("Canvas");
        root->addComponent<engine::Canvas>();
        auto* gridObj = w.createObject("grid", &root->transform());
        auto* gridRt = gridObj->addComponent<engine::RectTransform>();
        gridRt->sizeDelta = {400, 300};
        gridRt->pivot = {0, 0}; // children must not depend on the grid's own pivot
        auto* grid = gridObj->addComponent<G>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 20};
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->childAlignment = c.align;
        grid->paddingLeft = c.padLeft;
        grid->paddingTop = c.padTop;
        std::vector<engine::RectTransform*> kids;
        for (int i = 0; i < 5; ++i) {
            auto* k = w.createObject("cell" + std::to_string(i), &gridObj->transform());
            kids.push_back(k->addComponent<engine::RectTransform>());
            // Spreads the pivots from (0, 1) for child 0 to (1, 0.2) for child 4, so a cell placed
            // by the pivot instead of the rect's corner would be off by a different amount per
            // child.
            kids.back()->pivot = {i * 0.25f, 1 - i * 0.2f}; // the cell does not depend on the child's pivot
            if (i == c.inactive) k->setActive(false);
        }
        w.step(1.0 / 60);
        const UiRect g = gridRt->rectInCanvas();
        for (int i = 0; i < 5; ++i) {
            if (i == c.inactive) continue;
            const UiRect r = kids[i]->rectInCanvas();
            const std::string what = "child " + std::to_string(i);
            EXPECT_NEAR(r.min.x - g.min.x, c.want[i].x, 0.01f) << what;
            // Canvas y grows upwards while the expected offsets grow downwards, hence the grid's
            // top minus the child's top.
            EXPECT_NEAR(g.max.y - r.max.y, c.want[i].y, 0.01f) << what;
            EXPECT_NEAR(r.width(), 100, 0.01f) << what;
            EXPECT_NEAR(r.height(), 50, 0.01f) << what;
        }
    }
}

TEST_F(UiTest, ShowingAGridChildRearrangesItsSiblings) {
    GameObject* root = canvas("Canvas");
    GameObject* gridObj = box("grid", root, {0, 0}, {400, 300});
    auto* grid = gridObj->addComponent<engine::GridLayoutGroup>();
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // Cell size and spacing keep their defaults, and the step of 100 expected at the end depends
    // on them.
    grid->constraintCount = 2;
    GameObject* a = box("a", gridObj, {}, {});
    GameObject* b = box("b", gridObj, {}, {});
    a->setActive(false);
    frame();
    const float leftEdge = rt(gridObj).rectInCanvas().min.x;
    // While a is hidden, b takes the first column; showing a must push b on by one cell.
    EXPECT_NEAR(rt(b).rectInCanvas().min.x, leftEdge, 0.01f);
    a->setActive(true); // no frame: positions are right at once
    EXPECT_NEAR(rt(a).rectInCanvas().min.x, leftEdge, 0.01f);
    EXPECT_NEAR(rt(b).rectInCanvas().min.x, leftEdge + 100, 0.01f);
}

// Hidden objects wait for their layout until shown; showing one (or its
// parent) must place it by what was written and by the screen of now.
TEST_F(UiTest, WhatChangedWhileHiddenShowsWhenShown) {
    struct Case {
        const char* name;
        bool hideParent; // hide the panel above the box rather than the box
        bool resize;     // the screen changes while hidden
    };
    const Case cases[] = {{"box hidden", false, false},
                          {"panel hidden", true, false},
                          {"box hidden, screen resized", false, true},
                          {"panel hidden, screen resized", true, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        engine::World w;
        auto* root = canvasOn(w);
        auto* panelObj = w.createObject("panel", &root->transform());
        auto* panel = panelObj->addComponent<engine::RectTransform>();
        // The panel fills the canvas, so the box's top-right anchor is the canvas corner and the
        // same rect is expected whichever of the two was hidden.
        panel->anchorMin = Vec2(0), panel->anchorMax = Vec2(1), panel->sizeDelta = Vec2(0);
        auto* boxObj = w.createObject("box", &panelObj->transform());
        auto* box = boxObj->addComponent<engine::RectTransform>();
        box->anchorMin = box->anchorMax = Vec2(1, 1);
        box->pivot = Vec2(1, 1);
        box->sizeDelta = Vec2(100, 50);
        // Lays the box out once at its old size and place, so there is an earlier result that
        // could wrongly reappear when it is shown.
        w.step(1.0 / 60.0);
        GameObject* hidden = k.hideParent ? panelObj : boxObj;
        hidden->setActive(false);
        w.step(1.0 / 60.0);
        // Both fields are written without apply() on a box that is inactive, itself or through its
        // panel, so showing it has to take them in.
        box->anchoredPosition = Vec2(-10, -20);
        box->sizeDelta = Vec2(200, 80);
        if (k.resize) w.system<engine::Screen>().setSize(1440, 1920);
        w.step(1.0 / 60.0);
        hidden->setActive(true);
        const float width = k.resize ? 1440.0f : 1080.0f;
        // From the corner (width, 1920): right edge width - 10, top 1920 - 20 = 1900, then 200 to
        // the left and 80 down. With the wider screen the x range is 1230 to 1430.
        expectRect(box->rectInCanvas(), {{width - 210, 1820}, {width - 10, 1900}}, "shown, before a frame");
        // A further frame must leave the rect where activation put it.
        w.step(1.0 / 60.0);
        expectRect(box->rectInCanvas(), {{width - 210, 1820}, {width - 10, 1900}}, "after a frame");
    }
}

// The layout walk is kept between frames while the hierarchy keeps its
// shape; after each kind of change, fields written without apply() must
// still be honoured by the next frame's layout.
TEST_F(UiTest, LayoutFollowsChangesOfTheHierarchy) {
    // Handed to both callbacks of a case. A change may point box at another object, and the check
    // then measures that one.
    struct Scene {
        engine::World& w;
        GameObject *left = nullptr, *right = nullptr, *box = nullptr, *c0 = nullptr, *c1 = nullptr;
        engine::RectTransform& rt(GameObject* o) { return *o->getComponent<engine::RectTransform>(); }
    };
    // Most changes step once themselves, so the layout meets the new shape, and only then write a
    // field. The runner's next step must pick that write up, which fails if the kept walk still
    // describes the old hierarchy.
    struct Case {
        const char* name;
        std::function<void(Scene&)> change; // then a frame
        std::function<void(Scene&)> check;
    };
    auto stretched = [](engine::World& w, const char* name, GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 size) {
        auto* o = w.createObject(name, &parent->transform());
        auto* r = o->addComponent<engine::RectTransform>();
        r->anchorMin = aMin, r->anchorMax = aMax, r->sizeDelta = size;
        r->apply();
        return o;
    };
    const Case cases[] = {
        {"moved under another parent",
         [](Scene& s) {
             // The parent of left is the canvas object, so box now stretches over 1080 x 1920
             // instead of the left half; a sizeDelta of -40 then leaves 20 on each side.
             s.box->transform().setParent(&s.left->transform().parent()->gameObject().transform(), false);
             s.w.step(1.0 / 60);
             s.rt(s.box).sizeDelta = Vec2(-40, -40);
         },
         [](Scene& s) { expectRect(s.rt(s.box).rectInCanvas(), {{20, 20}, {1060, 1900}}, "box on the canvas"); }},
        {"moved into a grid",
         [](Scene& s) {
             // Box joins after c0 and c1 and so gets the third cell of the single row: 540 + 2 *
             // 110 = 760, with its top at 1920.
             s.box->transform().setParent(&s.right->transform(), false);
             s.w.step(1.0 / 60);
         },
         [](Scene& s) { expectRect(s.rt(s.box).rectInCanvas(), {{760, 1870}, {860, 1920}}, "box in the grid"); }},
        {"a new child",
         [&](Scene& s) {
             GameObject* n = stretched(s.w, "new", s.left, Vec2(0), Vec2(1), Vec2(0));
             s.w.step(1.0 / 60);
             // The left half is 540 wide, so -100 leaves 440 x 1820 centred in it: x 50 to 490, y
             // 50 to 1870.
             s.rt(n).sizeDelta = Vec2(-100, -100);
             s.box = n;
         },
         [](Scene& s) { expectRect(s.rt(s.box).rectInCanvas(), {{50, 50}, {490, 1870}}, "new child"); }},
        {"siblings reordered under a grid",
         [](Scene& s) {
             // The grid fills by sibling order, so c1 takes the first cell at 540 and c0 the next
             // at 540 + 110 = 650.
             s.c1->transform().setAsFirstSibling();
             s.w.step(1.0 / 60);
         },
         [](Scene& s) {
             EXPECT_NEAR(s.rt(s.c1).rectInCanvas().min.x, 540, 0.01f);
             EXPECT_NEAR(s.rt(s.c0).rectInCanvas().min.x, 650, 0.01f);
         }},
        {"a grid added",
         [](Scene& s) {
             auto* g = s.left->addComponent<engine::GridLayoutGroup>();
             s.w.step(1.0 / 60);
             // Written after the grid has already been through a layout. Box is the only child of
             // left, so it fills the first cell, 30 x 40 down from the corner (0, 1920).
             g->cellSize = Vec2(30, 40);
         },
         [](Scene& s) { expectRect(s.rt(s.box).rectInCanvas(), {{0, 1880}, {30, 1920}}, "box in the new grid"); }},
        {"a sibling destroyed",
         [&](Scene& s) {
             GameObject* other = stretched(s.w, "other", s.left, Vec2(0), Vec2(1), Vec2(0));
             s.w.destroy(s.box);
             s.w.step(1.0 / 60);
             s.w.step(1.0 / 60);
             s.rt(other).sizeDelta = Vec2(-100, -100);
             // The destroyed box must not be read again, so the check is pointed at the surviving
             // sibling.
             s.box = other;
         },
         [](Scene& s) { expectRect(s.rt(s.box).rectInCanvas(), {{50, 50}, {490, 1870}}, "the one left"); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        engine::World w;
        auto* root = canvasOn(w);
        Scene s{w};
        s.left = stretched(w, "left", root, Vec2(0), Vec2(0.5f, 1), Vec2(0));
        s.right = stretched(w, "right", root, Vec2(0.5f, 0), Vec2(1), Vec2(0));
        s.box = stretched(w, "box", s.left, Vec2(0), Vec2(1), Vec2(-20, -20));
        auto* grid = s.right->addComponent<engine::GridLayoutGroup>();
        grid->cellSize = Vec2(100, 50);
        grid->spacing = Vec2(10, 0);
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
        grid->constraintCount = 1;
        s.c0 = stretched(w, "c0", s.right, Vec2(0), Vec2(0), Vec2(0));
        s.c1 = stretched(w, "c1", s.right, Vec2(0), Vec2(0), Vec2(0));
        w.step(1.0 / 60);
        // Confirms the starting point: the left half is 540 x 1920, and -20 takes 10 off each
        // side.
        expectRect(s.rt(s.box).rectInCanvas(), {{10, 10}, {530, 1910}}, "box before");
        k.change(s);
        w.step(1.0 / 60);
        k.check(s);
    }
}

} // namespace
} // namespace uitest

namespace uitest {
namespace {

// A layout that found nothing to do keeps nothing stale: after each kind of
// change made between layouts (fields written without apply(), a parent
// resized, the screen, grids, order and active state), one layout pass
// places everything as it would from scratch.
TEST_F(UiTest, ASettledLayoutFollowsEveryChangeOfWhatItReads) {
    // Unlike the scene of the test above, this one keeps component pointers, so that a case can
    // choose its target with a pointer to member.
    struct Scene {
        engine::World& w;
        engine::RectTransform *panel = nullptr, *box = nullptr, *a = nullptr, *b = nullptr, *c = nullptr;
        engine::GridLayoutGroup* grid = nullptr;
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> before; // then the layout settles
        std::function<void(Scene&)> change; // then one layout pass
        // The table is built before any scene exists, so it names which member to measure and the
        // runner applies it to that case's own scene.
        engine::RectTransform* Scene::*target;
        UiRect want;                        // canvas units
        std::function<void(Scene&)> also{}; // more to check
    };
    const auto none = [](Scene&) {};
    // Unchanged, box is {970, 1850} to {1070, 1900}: the corner (1080, 1920) moved by (-10, -20),
    // then 100 x 50 back. With anchorMin.x at 0 its width becomes 1080 + 100 = 1180, so the left
    // edge is 1070 - 1180 = -110. A panel 100 smaller has its corner at (1030, 1870), which puts
    // box's at (1020, 1850). The grid covers {340, 810} to {740, 1110}, so its first cell starts
    // at x = 340 and hangs from y = 1110.
    const Case cases[] = {
        {"anchoredPosition written", none, [](Scene& s) { s.box->anchoredPosition = Vec2(-30, -40); }, &Scene::box,
         {{950, 1830}, {1050, 1880}}},
        {"sizeDelta written", none, [](Scene& s) { s.box->sizeDelta = Vec2(200, 80); }, &Scene::box,
         {{870, 1820}, {1070, 1900}}},
        {"anchorMin written", none, [](Scene& s) { s.box->anchorMin = Vec2(0, 1); }, &Scene::box,
         {{-110, 1850}, {1070, 1900}}},
        {"both anchors written", none, [](Scene& s) { s.box->anchorMin = s.box->anchorMax = Vec2(0); }, &Scene::box,
         {{-110, -70}, {-10, -20}}},
        {"pivot written", none, [](Scene& s) { s.box->pivot = Vec2(0); }, &Scene::box, {{1070, 1900}, {1170, 1950}}},
        {"the parent resized, the child unchanged", none, [](Scene& s) { s.panel->sizeDelta = Vec2(-100, -100); },
         &Scene::box, {{920, 1800}, {1020, 1850}}},
        {"the screen resized", none, [](Scene& s) { s.w.system<engine::Screen>().setSize(1440, 1920); }, &Scene::box,
         {{1330, 1850}, {1430, 1900}}},
        {"the Transform moved", none,
         [](Scene& s) { s.box->transform().setLocalPosition(s.box->transform().localPosition() + Vec3(-5, 0, 0)); },
         &Scene::box, {{965, 1850}, {1065, 1900}}, [](Scene& s) {
             EXPECT_NEAR(s.box->anchoredPosition.x, -15, 0.01f) << "the anchored position follows the Transform";
         }},
        {"a grid enabled", [](Scene& s) { s.grid->setEnabled(false); }, [](Scene& s) { s.grid->setEnabled(true); },
         &Scene::a, {{340, 1010}, {440, 1110}}},
        {"a grid disabled, a child written", none,
         [](Scene& s) {
             // With the grid off, the child's own fields count again: centre anchors and no offset
             // put its 100 x 100 rect about the grid's centre (540, 960).
             s.grid->setEnabled(false);
             s.a->anchorMin = s.a->anchorMax = Vec2(0.5f);
             s.a->anchoredPosition = Vec2(0);
         },
         &Scene::a, {{490, 910}, {590, 1010}}},
        {"a grid's cell size written", none, [](Scene& s) { s.grid->cellSize = Vec2(50, 60); }, &Scene::a,
         {{340, 1050}, {390, 1110}}},
        {"a child reordered", none, [](Scene& s) { s.c->transform().setAsFirstSibling(); }, &Scene::c,
         {{340, 1010}, {440, 1110}}},
        {"a child deactivated", none, [](Scene& s) { s.a->gameObject().setActive(false); }, &Scene::b,
         {{340, 1010}, {440, 1110}}},
        {"a child activated", [](Scene& s) { s.a->gameObject().setActive(false); },
         [](Scene& s) { s.a->gameObject().setActive(true); }, &Scene::b, {{440, 1010}, {540, 1110}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        engine::World w;
        auto* root = canvasOn(w);
        auto make = [&](const char* name, engine::RectTransform* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 size,
                        Vec2 pos) {
            // A null parent stands for the canvas root, which has no RectTransform made here to
            // pass in.
            auto* o = w.createObject(name, parent ? &parent->transform() : &root->transform());
            auto* r = o->addComponent<engine::RectTransform>();
            r->anchorMin = aMin, r->anchorMax = aMax, r->pivot = pivot, r->sizeDelta = size, r->anchoredPosition = pos;
            r->apply();
            return r;
        };
        Scene s{w};
        s.panel = make("panel", nullptr, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
        s.box = make("box", s.panel, Vec2(1), Vec2(1), Vec2(1), Vec2(100, 50), Vec2(-10, -20));
        auto* gridRect = make("grid", s.panel, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(400, 300), Vec2(0));
        s.grid = gridRect->gameObject().addComponent<engine::GridLayoutGroup>();
        s.grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        s.grid->constraintCount = 2;
        s.a = make("a", gridRect, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(100), Vec2(0));
        s.b = make("b", gridRect, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(100), Vec2(0));
        s.c = make("c", gridRect, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(100), Vec2(0));
        k.before(s);
        w.step(1.0 / 60);
        // The second step runs with nothing changed since the first, which is the settled state
        // the change must then break out of.
        w.step(1.0 / 60);
        k.change(s);
        // Only the layout runs, once, instead of a whole step, so a change that needed a second
        // pass to arrive would show up here.
        w.system<engine::UiSystem>().layout(); // what the next frame's hit tests see
        expectRect((s.*k.target)->rectInCanvas(), k.want, "after one layout");
        // An empty std::function tests false, so rows without an extra check skip this.
        if (k.also) k.also(s);
    }
}

} // namespace
} // namespace uitest
