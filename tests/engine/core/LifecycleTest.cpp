// Lifecycle order: awake once when first active in the hierarchy, onEnable at
// every activation, start before the first update, onDisable at every
// deactivation, onDestroy once for a component that woke.
#include <gtest/gtest.h>

#include <algorithm>

#include "CoreTestSupport.h"
#include "engine/core/Subsystem.h"

using namespace engine;
using coretest::Events;
using coretest::Recorder;
using coretest::Scene;

namespace {

// One row of the table: run builds and drives a fresh Scene, and expected is the whole log it must
// leave. Entries that begin with "|" come from s.mark(), so they show which step of the script
// caused the calls after them.
struct LifecycleCase {
    const char* name;
    std::function<void(Scene&)> run;
    Events expected;
};

// gtest prints a failing row through this; without it the parameter would be dumped as raw bytes.
std::ostream& operator<<(std::ostream& os, const LifecycleCase& c) { return os << c.name; }

// The table is built on the first call and then lives to the end of the program, so the returned
// reference stays valid.
const std::vector<LifecycleCase>& lifecycleCases() {
    static const std::vector<LifecycleCase> cases = {
        {"NestedTreeCreatedActive",
         [](Scene& s) {
             auto* a = s.object("A");
             s.rec(a, "a");
             auto* b = s.object("B", a);
             s.rec(b, "b");
             s.rec(s.object("C", b), "c");
             // Awake and onEnable were logged while the tree was being built. The first frame runs
             // the three starts before any update; the second has updates alone.
             s.frames(2);
         },
         {"a.awake", "a.onEnable", "b.awake", "b.onEnable", "c.awake", "c.onEnable", "a.start", "b.start", "c.start",
          "a.update", "b.update", "c.update", "a.update", "b.update", "c.update"}},

        {"CreatedInactiveThenShown",
         [](Scene& s) {
             auto* a = s.object("A");
             // Hidden before it has a component, so nothing below A wakes during construction and
             // the first frame logs nothing.
             a->setActive(false);
             s.rec(a, "a");
             auto* b = s.object("B", a);
             s.rec(b, "b");
             auto* c = s.object("C", b);
             c->setActive(false);
             s.rec(c, "c");
             s.frames(1);
             s.mark("show A");
             // Wakes a and b at once, parent first. C's own flag is still off, so c sleeps on
             // until C itself is shown.
             a->setActive(true);
             s.frames(1);
             s.mark("show C");
             c->setActive(true);
             s.frames(1);
         },
         {"|show A", "a.awake", "a.onEnable", "b.awake", "b.onEnable", "a.start", "b.start", "a.update", "b.update",
          "|show C", "c.awake", "c.onEnable", "c.start", "a.update", "b.update", "c.update"}},

        {"DeactivateAndReactivate",
         [](Scene& s) {
             auto* a = s.object("A");
             s.rec(a, "a");
             s.rec(s.object("B", a), "b");
             s.frames(1);
             s.mark("hide");
             // Only A's own flag changes, yet b is disabled with it. Showing A again repeats
             // onEnable but neither awake nor start.
             a->setActive(false);
             s.frames(1);
             s.mark("show");
             a->setActive(true);
             s.frames(1);
         },
         {"a.awake", "a.onEnable", "b.awake", "b.onEnable", "a.start", "b.start", "a.update", "b.update", "|hide",
          "a.onDisable", "b.onDisable", "|show", "a.onEnable", "b.onEnable", "a.update", "b.update"}},

        {"HiddenChildStaysHiddenWhileParentToggles",
         [](Scene& s) {
             auto* a = s.object("A");
             s.rec(a, "a");
             auto* b = s.object("B", a);
             s.rec(b, "b");
             s.mark("hide B");
             // With B already hidden, hiding A owes b nothing more. Showing A leaves b alone as
             // well, because B's own flag is still off; b.onEnable waits for the last step.
             b->setActive(false);
             s.mark("hide A");
             a->setActive(false);
             s.mark("show A");
             a->setActive(true);
             s.mark("show B");
             b->setActive(true);
         },
         {"a.awake", "a.onEnable", "b.awake", "b.onEnable", "|hide B", "b.onDisable", "|hide A", "a.onDisable",
          "|show A", "a.onEnable", "|show B", "b.onEnable"}},

        {"ComponentEnableFlag",
         [](Scene& s) {
             auto* o = s.object("A");
             auto* a = s.rec(o, "a");
             // a2 sits on the same object to show that setEnabled() reaches one component: a2 goes
             // on updating in the frame where a is off.
             s.rec(o, "a2");
             s.frames(1);
             s.mark("disable");
             a->setEnabled(false);
             a->setEnabled(false); // no second onDisable
             s.frames(1);
             s.mark("enable");
             a->setEnabled(true);
             s.frames(1);
         },
         {"a.awake", "a.onEnable", "a2.awake", "a2.onEnable", "a.start", "a2.start", "a.update", "a2.update",
          "|disable", "a.onDisable", "a2.update", "|enable", "a.onEnable", "a.update", "a2.update"}},

        {"DisabledBeforeFirstFrameDefersStart",
         [](Scene& s) {
             auto* a = s.rec(s.object("A"), "a");
             // The object was active, so awake and onEnable have already run inside rec(). The
             // start is held over the two disabled frames and comes in the first frame after
             // enabling.
             a->setEnabled(false);
             s.frames(2);
             s.mark("enable");
             a->setEnabled(true);
             s.frames(1);
         },
         {"a.awake", "a.onEnable", "a.onDisable", "|enable", "a.onEnable", "a.start", "a.update"}},

        {"DisabledComponentWakesWithoutEnable",
         [](Scene& s) {
             auto* o = s.object("A");
             o->setActive(false);
             auto* a = s.rec(o, "a");
             // Disabled while still asleep: activating the object wakes a but owes it no onEnable,
             // and the frame after that logs nothing. setEnabled(true) then delivers the onEnable.
             a->setEnabled(false);
             o->setActive(true);
             s.frames(1);
             s.mark("enable");
             a->setEnabled(true);
             s.frames(1);
         },
         {"a.awake", "|enable", "a.onEnable", "a.start", "a.update"}},

        {"AwakeThatHidesItsOwnObject",
         [](Scene& s) {
             auto* o = s.object("A");
             o->setActive(false);
             auto* a = s.rec(o, "a");
             a->onAwake = [o] { o->setActive(false); };
             // Shown, but hidden again from inside awake: no onEnable owed.
             o->setActive(true);
             a->onAwake = nullptr;
             s.frames(1);
             s.mark("show");
             // a woke the first time round, so this show gives onEnable without a second awake;
             // its first start and update follow in the frame.
             o->setActive(true);
             s.frames(1);
         },
         {"a.awake", "|show", "a.onEnable", "a.start", "a.update"}},

        {"DestroyDuringUpdate",
         [](Scene& s) {
             auto* o = s.object("A");
             auto* a = s.rec(o, "a");
             s.rec(s.object("B"), "b");
             a->onUpdate = [&s, o, a] {
                 s.w().destroy(o);
                 a->onUpdate = nullptr;
             };
             s.frames(2);
         },
         // b still updates in the frame of the destroy; teardown comes at its end.
         {"a.awake", "a.onEnable", "b.awake", "b.onEnable", "a.start", "b.start", "a.update", "b.update",
          "a.onDisable", "a.onDestroy", "b.update"}},

        {"DestroyOfParentDestroysChildren",
         [](Scene& s) {
             auto* a = s.object("A");
             s.rec(a, "a");
             auto* b = s.object("B", a);
             s.rec(b, "b");
             s.rec(s.object("C", b), "c");
             s.rec(s.object("D", a), "d");
             s.frames(1);
             s.events.clear();
             // Called between frames, so the tree still gets one full round of updates. Teardown
             // follows at the end of that frame, with each component's onDisable directly before
             // its own onDestroy and parents before children.
             s.w().destroy(a);
             s.mark("destroyed");
             s.frames(1);
         },
         {"|destroyed", "a.update", "b.update", "c.update", "d.update", "a.onDisable", "a.onDestroy", "b.onDisable",
          "b.onDestroy", "c.onDisable", "c.onDestroy", "d.onDisable", "d.onDestroy"}},

        {"DestroyOfInactiveObjectSkipsOnDisable",
         [](Scene& s) {
             auto* o = s.object("A");
             s.rec(o, "a");
             // This already delivers a.onDisable, so the later teardown owes a.onDestroy alone.
             o->setActive(false);
             s.mark("destroy");
             s.w().destroy(o);
             s.frames(1);
         },
         {"a.awake", "a.onEnable", "a.onDisable", "|destroy", "a.onDestroy"}},

        {"NeverWokenObjectDiesSilently",
         [](Scene& s) {
             auto* o = s.object("A");
             // a never wakes, so it is owed no onDestroy either and the expected log is empty.
             o->setActive(false);
             s.rec(o, "a");
             s.w().destroy(o);
             s.frames(1);
         },
         {}},

        {"DestroyOneComponent",
         [](Scene& s) {
             auto* o = s.object("A");
             auto* a = s.rec(o, "a");
             s.rec(o, "b");
             s.frames(1);
             s.mark("destroy a");
             // Destroys one component and leaves its object and b in place. a still updates in the
             // coming frame, is torn down at its end, and the second frame updates b alone.
             s.w().destroy(a);
             s.frames(2);
         },
         {"a.awake", "a.onEnable", "b.awake", "b.onEnable", "a.start", "b.start", "a.update", "b.update",
          "|destroy a", "a.update", "b.update", "a.onDisable", "a.onDestroy", "b.update"}},

        {"ComponentAddedAtRunTime",
         [](Scene& s) {
             auto* o = s.object("A");
             auto* a = s.rec(o, "a");
             a->onUpdate = [&s, o, a] {
                 // Cleared first, because a hook left in place would add another "n" in the second
                 // frame.
                 a->onUpdate = nullptr;
                 s.rec(o, "n");
             };
             s.frames(2);
         },
         // Woken at once; started before its first update, in the next frame.
         {"a.awake", "a.onEnable", "a.start", "a.update", "n.awake", "n.onEnable", "n.start", "a.update",
          "n.update"}},

        {"BatchConstructionThenActivateTree",
         [](Scene& s) {
             // From here until activateTree() the new components stay asleep, which is why nothing
             // is logged before "|activate"; endBatch() alone wakes nothing.
             s.w().beginBatch();
             auto* a = s.object("A");
             s.rec(a, "a");
             s.rec(a, "a2");
             auto* b = s.object("B", a);
             s.rec(b, "b");
             auto* c = s.object("C", a);
             s.rec(c, "c");
             // D is made after C but sits under B, which tells the two orders apart: d wakes
             // before c, yet starts and updates after it.
             auto* d = s.object("D", b);
             s.rec(d, "d");
             auto* e = s.object("E", a);
             // activateTree() respects this flag: e is passed over with the rest of the tree and
             // wakes only when E is shown.
             e->setActive(false);
             s.rec(e, "e");
             s.w().endBatch();
             s.mark("activate");
             s.w().activateTree(a);
             s.frames(1);
             s.mark("show E");
             e->setActive(true);
         },
         // Parents before children, children in order; start and update keep creation order.
         {"|activate", "a.awake", "a.onEnable", "a2.awake", "a2.onEnable", "b.awake", "b.onEnable", "d.awake",
          "d.onEnable", "c.awake", "c.onEnable", "a.start", "a2.start", "b.start", "c.start", "d.start", "a.update",
          "a2.update", "b.update", "c.update", "d.update", "|show E", "e.awake", "e.onEnable"}},

        {"BatchHoldsBackOnlyWhatItBuilds",
         [](Scene& s) {
             auto* o = s.object("A");
             auto* a = s.rec(o, "a");
             s.w().beginBatch();
             s.mark("hide");
             o->setActive(false);
             s.mark("show");
             o->setActive(true);
             s.mark("disable");
             a->setEnabled(false);
             s.mark("new");
             s.rec(o, "n");
             s.w().endBatch();
             s.mark("activate");
             // A is active again by now but a is still disabled, so the call wakes n and gives a
             // nothing.
             s.w().activateTree(o);
         },
         // a woke before the batch, so its calls are owed at once; n waits.
         {"a.awake", "a.onEnable", "|hide", "a.onDisable", "|show", "a.onEnable", "|disable", "a.onDisable", "|new",
          "|activate", "n.awake", "n.onEnable"}},

        {"ReparentUnderHiddenParent",
         [](Scene& s) {
             auto* a = s.object("A");
             s.rec(a, "a");
             auto* h = s.object("H");
             h->setActive(false);
             s.frames(1);
             s.mark("move under H");
             // The move acts like a deactivation at once, although A's own flag stays on. Moving
             // back to the root gives onEnable again, and the next frame updates without a second
             // start.
             a->transform().setParent(&h->transform());
             s.mark("back to root");
             a->transform().setParent(nullptr);
             s.frames(1);
         },
         {"a.awake", "a.onEnable", "a.start", "a.update", "|move under H", "a.onDisable", "|back to root",
          "a.onEnable", "a.update"}},

        {"UnloadSceneKeepsKeptObjects",
         [](Scene& s) {
             auto* a = s.object("A");
             s.rec(a, "a");
             auto* k = s.object("K");
             s.rec(k, "k");
             // K survives the unload and starts in the frame after it. a is torn down before it
             // ever had a start or an update.
             s.w().dontDestroyOnLoad(k);
             s.mark("unload");
             s.w().unloadScene();
             s.frames(1);
         },
         {"a.awake", "a.onEnable", "k.awake", "k.onEnable", "|unload", "a.onDisable", "a.onDestroy", "k.start",
          "k.update"}},

        // Changes made from inside a phase: a component later in creation
        // order sees them in the same phase, an earlier one from the next.
        {"EnabledDuringUpdate",
         [](Scene& s) {
             auto* a = s.rec(s.object("A"), "a");
             auto* b = s.rec(s.object("B"), "b");
             auto* c = s.rec(s.object("C"), "c");
             s.frames(1);
             a->setEnabled(false);
             c->setEnabled(false);
             s.frames(1); // off for a whole frame first
             s.events.clear();
             b->onUpdate = [a, b, c] {
                 b->onUpdate = nullptr;
                 // The pass has already gone by a, so a gets onEnable now and its update in the
                 // second frame. c is still ahead and updates in this one.
                 a->setEnabled(true);
                 c->setEnabled(true);
             };
             s.frames(2);
         },
         {"b.update", "a.onEnable", "c.onEnable", "c.update", "a.update", "b.update", "c.update"}},

        {"DisabledDuringUpdate",
         [](Scene& s) {
             auto* a = s.rec(s.object("A"), "a");
             auto* b = s.rec(s.object("B"), "b");
             auto* c = s.object("C");
             s.rec(c, "c");
             s.frames(1);
             s.events.clear();
             b->onUpdate = [a, b, c] {
                 b->onUpdate = nullptr;
                 // c has not had its turn yet, so it loses this frame's update, while a has
                 // already updated. Both onDisable calls run right here inside b.update, in the
                 // order of these two lines.
                 c->setActive(false);
                 a->setEnabled(false);
             };
             s.frames(1);
             s.mark("back");
             a->setEnabled(true);
             c->setActive(true);
             s.frames(1);
         },
         {"a.update", "b.update", "c.onDisable", "a.onDisable", "|back", "a.onEnable", "c.onEnable", "a.update",
          "b.update", "c.update"}},

        {"DisabledAndEnabledAgainInOneUpdate",
         [](Scene& s) {
             auto* a = s.rec(s.object("A"), "a");
             auto* b = s.rec(s.object("B"), "b");
             s.frames(1);
             s.events.clear();
             a->onUpdate = [a, b] {
                 a->onUpdate = nullptr;
                 // Off and on again before b's turn: b gets both calls at once, keeps its place in
                 // the pass and still updates exactly once in this frame.
                 b->setEnabled(false);
                 b->setEnabled(true);
             };
             s.frames(2);
         },
         {"a.update", "b.onDisable", "b.onEnable", "b.update", "a.update", "b.update"}},

        {"StartThatShowsOthers",
         [](Scene& s) {
             auto* early = s.object("Early");
             s.rec(early, "e");
             // e has already woken and been enabled by now, as has l before it is hidden below.
             // Showing them from the start hook therefore gives onEnable without awake, unlike the
             // brand new n.
             early->setActive(false);
             auto* a = s.rec(s.object("A"), "a");
             auto* late = s.object("Late");
             s.rec(late, "l");
             late->setActive(false);
             s.events.clear();
             a->onStart = [&s, a, early, late] {
                 a->onStart = nullptr;
                 // e was created before a, so the running start pass is already past it: it starts
                 // in the second frame, and then updates first there because of its early place.
                 early->setActive(true);
                 late->setActive(true);
                 s.rec(s.object("New"), "n");
             };
             s.frames(2);
         },
         // Shown from a start: a later one starts in the same pass, an earlier one next frame.
         {"a.start", "e.onEnable", "l.onEnable", "n.awake", "n.onEnable", "l.start", "n.start", "a.update", "l.update",
          "n.update", "e.start", "e.update", "a.update", "l.update", "n.update"}},

        {"StartThatDisablesItself",
         [](Scene& s) {
             auto* a = s.rec(s.object("A"), "a");
             a->onStart = [a] {
                 a->onStart = nullptr;
                 // a skips the update of this frame, but its start counts as done: after enabling,
                 // the next frame goes straight to update.
                 a->setEnabled(false);
             };
             s.frames(1);
             s.mark("enable");
             a->setEnabled(true);
             s.frames(1);
         },
         {"a.awake", "a.onEnable", "a.start", "a.onDisable", "|enable", "a.onEnable", "a.update"}},

        {"DestroyedBeforeItsFirstStart",
         [](Scene& s) {
             auto* a = s.rec(s.object("A"), "a");
             auto* b = s.object("B");
             a->onUpdate = [&s, a, b] {
                 a->onUpdate = nullptr;
                 // b wakes inside a's update, after this frame's starts have run, and is torn down
                 // at the end of the same frame. It gets no start or update, but its onEnable is
                 // still paired with onDisable before onDestroy.
                 s.rec(b, "b");
                 s.w().destroy(b);
             };
             s.frames(2);
         },
         {"a.awake", "a.onEnable", "a.start", "a.update", "b.awake", "b.onEnable", "b.onDisable", "b.onDestroy",
          "a.update"}},

        {"WorldDestructionTearsEverythingDown",
         [](Scene& s) {
             auto* a = s.object("A");
             s.rec(a, "a");
             s.rec(s.object("B", a), "b");
             auto* k = s.object("K");
             s.rec(k, "k");
             s.w().dontDestroyOnLoad(k);
             auto* h = s.object("Hidden");
             s.rec(h, "h");
             h->setActive(false);
             s.frames(1);
             s.events.clear();
             // Drops the world without another frame; the log belongs to the Scene and can still
             // be read. h is hidden, so it gets onDestroy alone, and the kept K goes last although
             // it was made before Hidden.
             s.world.reset();
         },
         {"a.onDisable", "a.onDestroy", "b.onDisable", "b.onDestroy", "h.onDestroy", "k.onDisable", "k.onDestroy"}},
    };
    return cases;
}

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

// The whole log is compared, so an extra, missing or swapped call fails the row. Each row gets its
// own Scene and cannot affect another.
TEST_P(LifecycleOrder, CallsComeInOrder) {
    Scene s;
    GetParam().run(s);
    EXPECT_EQ(s.events, GetParam().expected);
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Table, LifecycleOrder, ::testing::ValuesIn(lifecycleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// For checks that need more than an event list, such as handles, child lists and update counts.
class Lifecycle : public coretest::WorldFixture {};

TEST_F(Lifecycle, DestroyedObjectStaysInItsParentUntilEndOfFrame) {
    auto* parent = object("P");
    std::vector<Ref<GameObject>> kids;
    // Held as Refs, because the test asks about these objects after two of them are gone.
    for (int i = 0; i < 5; ++i) kids.push_back(object("C" + std::to_string(i), parent)->ref());
    auto* r = rec(parent, "p");
    std::vector<std::string> seen;
    r->onUpdate = [&] {
        r->onUpdate = nullptr;
        Transform& t = parent->transform();
        // Walk by index while destroying: indices stay valid all frame.
        for (size_t i = 0; i < t.childCount(); ++i)
            if (i % 2 == 1) w().destroy(&t.child(i)->gameObject());
        // The second walk still meets all five children, with the doomed ones marked by "*". Had
        // destroy() removed them at once, the first walk would have skipped over neighbours.
        for (size_t i = 0; i < t.childCount(); ++i) {
            GameObject& c = t.child(i)->gameObject();
            seen.push_back(c.name() + (c.isPendingDestroy() ? "*" : ""));
        }
        EXPECT_TRUE(kids[1].alive());
    };
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"C0", "C1*", "C2", "C3*", "C4"}));
    // C0, C2 and C4 are left and have closed up, so index 1 now holds C2.
    ASSERT_EQ(parent->transform().childCount(), 3u);
    EXPECT_EQ(parent->transform().child(1)->gameObject().name(), "C2");
    EXPECT_FALSE(kids[1].alive());
    EXPECT_FALSE(kids[3].alive());
    EXPECT_TRUE(kids[4].alive());
}

// Counts its updates, so tests with hundreds of components can compare numbers instead of long
// logs.
class Counter : public Component {
public:
    int updates = 0;
    void update() override { ++updates; }
};

// Destroying most components compacts the world's list of them; the ones
// left (and ones destroyed after that) must keep their places.
TEST_F(Lifecycle, ManyDestroysKeepTheOthersUpdating) {
    std::vector<Counter*> counters;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 300; ++i) {
        objects.push_back(object("O" + std::to_string(i)));
        counters.push_back(objects.back()->addComponent<Counter>());
    }
    frames(1);
    // Keeps the 50 multiples of 6 and destroys the other 250. The survivors have one update so far
    // and get their second in the next frame.
    for (int i = 0; i < 300; ++i)
        if (i % 6 != 0) w().destroy(objects[i]);
    frames(1);
    // Takes every other survivor (0, 12, 24 and so on), leaving 25. The ten new objects are added
    // while these are still waiting for their teardown.
    for (int i = 0; i < 300; i += 12) w().destroy(objects[i]);
    std::vector<Counter*> added;
    for (int i = 0; i < 10; ++i) added.push_back(object("New")->addComponent<Counter>());
    frames(3);
    // One update from each of the first two frames and three from the last call make 5; the added
    // ones have just the last three.
    for (int i = 6; i < 300; i += 12) EXPECT_EQ(counters[i]->updates, 5) << "object " << i;
    for (auto* c : added) EXPECT_EQ(c->updates, 3);
    // 25 survivors and 10 added objects, each without a parent.
    EXPECT_EQ(w().sceneRoots().size(), 35u);
}

// The compaction also renumbers the per-phase lists: components waiting for
// their start, disabled ones and live ones must all come through it.
TEST_F(Lifecycle, CompactionKeepsWaitingAndDisabledComponents) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 200; ++i) {
        objects.push_back(object("O" + std::to_string(i)));
        objects.back()->addComponent<Counter>();
    }
    auto* keep = object("Keep")->addComponent<Counter>();
    auto* off = object("Off")->addComponent<Counter>();
    Counter* late = nullptr;
    Recorder* driver = rec(object("Driver"), "d");
    driver->logUpdate = false;
    driver->onUpdate = [&] {
        driver->onUpdate = nullptr;
        for (auto* o : objects) w().destroy(o);
        // Off was created before Driver, so it has already updated in this frame: its count stays
        // at 1 until it is enabled again.
        off->setEnabled(false);
        late = object("Late")->addComponent<Counter>(); // waits for its start across the compaction
    };
    frames(2);
    // late is set only inside the hook, so stop here if that never ran, before it is dereferenced.
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(keep->updates, 2);
    EXPECT_EQ(late->updates, 1);
    EXPECT_EQ(off->updates, 1);
    // Shows that the disabled component kept a usable place through the compaction: with one more
    // frame its count goes from 1 to 2.
    off->setEnabled(true);
    frames(1);
    EXPECT_EQ(keep->updates, 3);
    EXPECT_EQ(late->updates, 2);
    EXPECT_EQ(off->updates, 2);
}

// Destroying the object also kills the handle to its component, not just the one to the object
// itself.
TEST_F(Lifecycle, RefReadsDeadAfterEndOfFrame) {
    auto* o = object("A");
    Ref<Recorder> r(rec(o, "a"));
    Ref<GameObject> g = o->ref();
    w().destroy(o);
    EXPECT_TRUE(g.alive()) << "destroy waits for the end of the frame";
    frames(1);
    EXPECT_FALSE(g.alive());
    EXPECT_FALSE(r.alive());
}

// Frames here last 1/60 s, so 0.5 s is 30 of them: alive after 29, gone after one more. Until its
// time comes the object does not read as pending.
TEST_F(Lifecycle, DelayedDestroyLandsOnItsFrame) {
    Ref<GameObject> g = object("A")->ref();
    frames(1);
    w().destroy(g.get(), 0.5);
    EXPECT_FALSE(g->isPendingDestroy());
    frames(29);
    EXPECT_TRUE(g.alive());
    frames(1);
    EXPECT_FALSE(g.alive());
}

TEST_F(Lifecycle, HandlerThatDestroysMoreIsHonouredInTheSameFrame) {
    auto* a = object("A");
    auto* b = object("B");
    Ref<GameObject> rb = b->ref();
    // Runs in the middle of the end-of-frame teardown. The b destroyed from here must go in that
    // same teardown, and its onDestroy must come exactly once.
    rec(a, "a")->onDestroyHook = [&] { w().destroy(rb.get()); };
    rec(b, "b");
    w().destroy(a);
    frames(1);
    EXPECT_FALSE(rb.alive());
    EXPECT_EQ(std::count(events.begin(), events.end(), "b.onDestroy"), 1);
}

TEST_F(Lifecycle, ChildMovedOutBeforeEndOfFrameSurvivesItsParent) {
    auto* a = object("A");
    auto* b = object("B", a);
    rec(b, "b");
    w().destroy(a);
    // The children to destroy are those the parent has at the end of the frame, not at the call,
    // so moving B to the root in between saves it.
    b->transform().setParent(nullptr);
    frames(1);
    EXPECT_EQ(w().find("B"), b);
    EXPECT_EQ(std::count(events.begin(), events.end(), "b.onDestroy"), 0);
}

TEST_F(Lifecycle, WorldLeavesNoLiveObjectsBehind) {
    // Taken first, because the fixture's own world may already hold objects. The inner block then
    // ends the Scene before the count is read again.
    const size_t before = Object::liveCount();
    {
        Scene s;
        auto* a = s.object("A");
        s.rec(a, "a");
        s.rec(s.object("B", a), "b");
        s.w().destroy(s.object("C"));
        s.frames(3);
    }
    EXPECT_EQ(Object::liveCount(), before);
}

// Logs each hook of the frame loop, to check the phases run in order.
class PhaseProbe : public Subsystem {
public:
    explicit PhaseProbe(World&) {}
    // Not owned, and used without a null check by each hook below, so it must be set before the
    // first step.
    Events* events = nullptr;
    void beginFrame(double) override { events->push_back("input"); }
    void afterFixedStep(double) override { events->push_back("contacts"); }
    void animate(double) override { events->push_back("animate"); }
    void endFrame() override { events->push_back("endFrame"); }
};

TEST_F(Lifecycle, FramePhasesRunInOrder) {
    w().system<PhaseProbe>().events = &events;
    auto* o = object("A");
    auto* a = rec(o, "a");
    // Asks the recorder to log these two phases as well; the order below depends on seeing them.
    a->logFixed = a->logLate = true;
    // Both due in the first frame.
    a->invoke("call", 0.0, [&] { events.push_back("delayed"); });
    // The log is passed as a parameter, not captured: the lambda object is gone after this
    // statement, while the coroutine's parameters live on in its own frame.
    a->startCoroutine([](Events& ev) -> Routine {
        co_await nextFrame();
        ev.push_back("coroutine");
    }(events));
    // Destroyed in update, a still gets its delayed call, coroutine and lateUpdate in this frame;
    // the teardown comes after endFrame.
    a->onUpdate = [&] { w().destroy(o); };
    events.clear();
    // 0.025 s covers one step of 0.02 s and leaves 0.005 s over, so fixedUpdate appears once.
    w().step(0.025); // one fixed step
    EXPECT_EQ(events, (Events{"input", "a.start", "a.fixedUpdate", "contacts", "a.update", "delayed", "coroutine", "animate",
                              "a.lateUpdate", "endFrame", "a.onDisable", "a.onDestroy"}));
}

TEST_F(Lifecycle, FixedStepsFollowTheAccumulator) {
    auto* a = rec(object("A"), "a");
    a->logUpdate = false;
    a->logFixed = true;
    // A frame of 1/60 s is shorter than a fixed step, so time has to add up across frames: 50 of
    // the 60 run a step and 10 run none.
    frames(60); // one second: 50 fixed steps of 0.02 s
    EXPECT_EQ(std::count(events.begin(), events.end(), "a.fixedUpdate"), 50);
}

TEST_F(Lifecycle, ApplicationEventsReachActiveEnabledComponentsOnly) {
    rec(object("Active"), "on");
    rec(object("Disabled"), "off")->setEnabled(false);
    auto* hidden = object("Hidden");
    rec(hidden, "hidden");
    hidden->setActive(false);
    auto* parent = object("Parent");
    parent->setActive(false);
    // Covers a third way to be left out, besides a disabled component and one that woke and was
    // then hidden.
    rec(object("Child", parent), "child"); // never woke
    frames(1);
    events.clear();
    w().sendApplicationFocus(false);
    w().sendApplicationFocus(true);
    w().sendApplicationPause(true);
    w().sendApplicationPause(false);
    // Losing focus and pausing must not count as quitting; the flag turns on with
    // sendApplicationQuit().
    EXPECT_FALSE(w().hasQuit());
    w().sendApplicationQuit();
    EXPECT_TRUE(w().hasQuit());
    EXPECT_EQ(events, (Events{"on.blur", "on.focus", "on.pause", "on.unpause", "on.quit"}));
}

} // namespace
