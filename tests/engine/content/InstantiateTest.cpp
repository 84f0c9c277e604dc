// Building objects from templates: references land in the new copy,
// prefabs nest with overrides, and the lifecycle runs before instantiate returns.
#include "ContentFixture.h"
#include "engine/content/TemplateCache.h"

namespace contenttest {
namespace {

// Builds object trees from JSON files that each test writes, then checks the result: where
// references point, what overrides changed, which lifecycle events were recorded and what the
// cache still holds. A file is parsed into a template, and the template is instantiated into the
// world; a live object can also be cloned, or written to JSON and parsed again. Events and log
// lines pile up during a test, so they are cleared before a step whose own output is checked.
// child() gives null for a path that leads nowhere, which lets callers assert on it.
GameObject* child(GameObject* o, const char* path) {
    Transform* t = o->transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

// Holds one reference of each form: "Body/Gun" is a path below the root, "Gun" a bare name, "."
// the root itself, and null an empty entry that keeps its place in the list. The template test and
// the clone test both use it, so a change here affects the two.
const char* kUnit = R"({
  "name": "Unit",
  "components": [{"type": "Probe", "object": "Body/Gun", "mover": "Body", "rows": [{"target": "."}, {"target": "Gun"}],
                  "objects": ["Body", "Body/Gun", null]}],
  "children": [
    {"name": "Body", "components": [{"type": "Mover", "target": "Body/Gun"}],
     "children": [{"name": "Gun", "components": [{"type": "Gun", "owner": "Body"}]}]}
  ]
})";

TEST_F(ContentTest, ReferencesOfATemplatePointIntoEachNewCopy) {
    files.write("Units/Unit.json", kUnit);
    GameObject* a = content().instantiate("Units/Unit");
    GameObject* b = content().instantiate("Units/Unit");
    ASSERT_TRUE(a && b);
    for (GameObject* copy : {a, b}) {
        SCOPED_TRACE(copy == a ? "first copy" : "second copy");
        GameObject* body = child(copy, "Body");
        GameObject* gun = child(copy, "Body/Gun");
        ASSERT_TRUE(body && gun);
        auto* probe = copy->getComponent<Probe>();
        EXPECT_EQ(probe->object.get(), gun);
        // The JSON names an object, but the field holds a component: the reference ends at the
        // Mover found on Body.
        EXPECT_EQ(probe->mover.get(), body->getComponent<Mover>());
        ASSERT_EQ(probe->rows.size(), 2u);
        EXPECT_EQ(probe->rows[0].target.get(), copy);
        EXPECT_EQ(probe->rows[1].target.get(), gun); // a single name: found anywhere in the tree
        ASSERT_EQ(probe->objects.size(), 3u);
        EXPECT_EQ(probe->objects[0].get(), body);
        EXPECT_EQ(probe->objects[1].get(), gun);
        EXPECT_TRUE(probe->objects[2].isNull());
        EXPECT_EQ(body->getComponent<Mover>()->target.get(), gun);
        // The gun sits below Body and names it, so a lookup covers the whole tree and not just
        // what lies under the object that holds the reference.
        EXPECT_EQ(gun->getComponent<Gun>()->owner.get(), body->getComponent<Mover>());
    }
    // Without this check, a reference shared by both copies could go unseen if only one of them
    // were looked at.
    EXPECT_NE(a->getComponent<Probe>()->object.get(), b->getComponent<Probe>()->object.get());
    EXPECT_TRUE(Log::lines().empty()) << logText();
}

TEST_F(ContentTest, NamesOutsideTheTreeAreSceneObjectsAndTheTreeComesFirst) {
    GameObject* player = world.createObject("Player");
    GameObject* hidden = world.createObject("Hidden");
    // An inactive object must still be found by name, so this one is switched off before the
    // template is built.
    hidden->setActive(false);
    world.createObject("Gun"); // the template's own Gun wins
    GameObject* holder = world.createObject("Holder");
    // Slot is no scene root; it is reached only through the path "Holder/Slot", whose first part
    // names a root.
    GameObject* slot = world.createObject("Slot", &holder->transform());
    files.write("T.json", R"({"name": "T",
      "components": [{"type": "Probe", "objects": ["Player", "Hidden", "Gun", "Holder/Slot"]}],
      "children": [{"name": "Gun"}]})");
    GameObject* t = content().instantiate("T");
    ASSERT_TRUE(t);
    auto& objs = t->getComponent<Probe>()->objects;
    ASSERT_EQ(objs.size(), 4u);
    EXPECT_EQ(objs[0].get(), player);
    EXPECT_EQ(objs[1].get(), hidden);
    EXPECT_EQ(objs[2].get(), child(t, "Gun"));
    EXPECT_EQ(objs[3].get(), slot);
}

TEST_F(ContentTest, SceneObjectsAboutToBeDestroyedComeLast) {
    // Replacing a level: the old copy stays in the tree until the frame ends.
    GameObject* oldOne = world.createObject("GameManager");
    // Destroying only marks the object here, so for the rest of the test two objects answer to
    // "GameManager", the doomed one created first. Taking the first match would pick the wrong
    // one.
    world.destroy(oldOne);
    GameObject* fresh = world.createObject("GameManager");
    files.write("T.json", R"({"name": "T", "components": [{"type": "Mover", "target": "GameManager"}]})");
    GameObject* t = content().instantiate("T");
    EXPECT_EQ(t->getComponent<Mover>()->target.get(), fresh);

    // ...but a survivor still inside a dying level is found when nothing else matches.
    GameObject* oldLevel = world.createObject("OldLevel");
    GameObject* player = world.createObject("Player", &oldLevel->transform());
    world.destroy(oldLevel);
    files.write("U.json", R"({"name": "U", "components": [{"type": "Mover", "target": "Player"}]})");
    EXPECT_EQ(content().instantiate("U")->getComponent<Mover>()->target.get(), player);
}

// Overrides are keyed "path:Component.field", with the path counted from the prefab's root and
// left out for the root itself. Three files are stacked, and the outermost value wins: the gun's
// ammo is 5 in its own file, 30 in Soldier and 99 for the Captain in Level1. The path uses the
// name given by the enclosing file, so the gun is addressed as Rifle.
TEST_F(ContentTest, NestedPrefabsWithOverrides) {
    files.write("Props/Gun.json", R"({"name": "Gun",
      "components": [{"type": "Gun", "ammo": 5}, {"type": "Probe", "object": ".", "row": {"count": 3, "weight": 2}}]})");
    files.write("Units/Soldier.json", R"({"name": "Soldier",
      "components": [{"type": "Mover", "speed": 2}],
      "children": [{"prefab": "Props/Gun", "name": "Rifle", "overrides": {"Gun.ammo": 30}},
                   {"name": "Hand"}]})");
    files.write("Level/Level1.json", R"({"name": "Level1", "children": [
      {"prefab": "Units/Soldier", "name": "Captain", "transform": {"position": [1, 0, 0]},
       "overrides": {"Mover.speed": 9, "Rifle:Gun.ammo": 99, "Rifle:Gun.owner": "Captain",
                     "Rifle:Probe.row": {"weight": 7}, "Hand:active": false, "Hand:name": "Fist"},
       "children": [{"name": "Badge"}]},
      {"prefab": "Units/Soldier"}]})");
    GameObject* level = content().instantiate("Level/Level1");
    ASSERT_TRUE(level) << logText();
    ASSERT_EQ(level->transform().childCount(), 2u);

    GameObject* captain = child(level, "Captain");
    ASSERT_TRUE(captain);
    EXPECT_EQ(captain->transform().localPosition(), Vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(captain->getComponent<Mover>()->speed, 9);
    GameObject* rifle = child(captain, "Rifle");
    ASSERT_TRUE(rifle);
    EXPECT_EQ(rifle->getComponent<Gun>()->ammo, 99);
    EXPECT_EQ(rifle->getComponent<Gun>()->owner.get(), captain->getComponent<Mover>()); // the override's own scope
    EXPECT_EQ(rifle->getComponent<Probe>()->object.get(), rifle);                      // the prefab's "." is its copy
    EXPECT_EQ(rifle->getComponent<Probe>()->row.count, 3);                              // rows merge field by field
    EXPECT_FLOAT_EQ(rifle->getComponent<Probe>()->row.weight, 7);
    // Hand is both switched off and renamed by the same set of overrides. Both keys use the old
    // name, so the renaming must not keep the other key from finding its object.
    ASSERT_TRUE(child(captain, "Fist"));
    EXPECT_FALSE(child(captain, "Fist")->activeSelf());
    // Children listed beside a prefab are added to the prefab's own children, which are still
    // there as Rifle and Fist.
    EXPECT_TRUE(child(captain, "Badge"));

    // This use gives no name, so the object keeps the prefab's name, and the test reaches it by
    // its position in the list.
    GameObject* plain = level->transform().child(1) ? &level->transform().child(1)->gameObject() : nullptr;
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->name(), "Soldier");
    EXPECT_FLOAT_EQ(plain->getComponent<Mover>()->speed, 2);
    // Soldier's own override of 30 applies here, since the 99 and the owner belong to the
    // Captain's use alone.
    EXPECT_EQ(child(plain, "Rifle")->getComponent<Gun>()->ammo, 30);
    EXPECT_TRUE(child(plain, "Rifle")->getComponent<Gun>()->owner.isNull());
    EXPECT_TRUE(child(plain, "Hand")->activeSelf());

    // The prefabs themselves are untouched by the overrides of their users.
    GameObject* gun = content().instantiate("Props/Gun");
    EXPECT_EQ(gun->getComponent<Gun>()->ammo, 5);
    EXPECT_FLOAT_EQ(gun->getComponent<Probe>()->row.weight, 2);
}

// The index counts from 0, and a type without an index means the first component of that type. So
// "Mover.speed" and "Mover[1].speed" set different components, here 10 and 20, although the
// indexed key is written first.
TEST_F(ContentTest, OverridesPickTheNthComponentOfAType) {
    files.write("Props/Two.json", R"({"name": "Two", "components": [{"type": "Mover", "speed": 1}, {"type": "Mover", "speed": 2}]})");
    files.write("A.json", R"({"name": "A", "children": [{"prefab": "Props/Two",
      "overrides": {"Mover[1].speed": 20, "Mover[1].enabled": false, "Mover.speed": 10}}]})");
    GameObject* a = content().instantiate("A");
    ASSERT_TRUE(a) << logText();
    auto movers = child(a, "Two")->getComponents<Mover>();
    ASSERT_EQ(movers.size(), 2u);
    EXPECT_FLOAT_EQ(movers[0]->speed, 10);
    EXPECT_TRUE(movers[0]->enabled());
    EXPECT_FLOAT_EQ(movers[1]->speed, 20);
    EXPECT_FALSE(movers[1]->enabled());

    files.write("B.json", R"({"name": "B", "children": [{"prefab": "Props/Two", "overrides": {"Mover[2].speed": 1}}]})");
    // Two Movers allow the indexes 0 and 1, so 2 is an error. It refuses the whole template
    // instead of skipping the one override, and the log gives the path of the key in the file.
    EXPECT_EQ(content().instantiate("B"), nullptr);
    EXPECT_TRUE(logHas("/children/0/overrides/Mover[2].speed: the root of prefab 'Props/Two' has only 2 Mover")) << logText();
}

TEST_F(ContentTest, APrefabsOutsideNameResolvesInTheFileThatIncludesIt) {
    // The gun names "Player", which is not in its own file: the level that
    // includes it has one, and that copy is the target, not a scene object.
    world.createObject("Player");
    files.write("Props/Gun.json", R"({"name": "Gun", "components": [{"type": "Mover", "target": "Player"}]})");
    files.write("L.json", R"({"name": "L", "children": [{"name": "Player"}, {"prefab": "Props/Gun"}]})");
    GameObject* l = content().instantiate("L");
    ASSERT_TRUE(l);
    // A name is looked for in the prefab's own file first, then in the file that includes it, and
    // in the scene last. If the middle step were left out, the Player created in the world above
    // would be picked.
    EXPECT_EQ(child(l, "Gun")->getComponent<Mover>()->target.get(), child(l, "Player"));
}

TEST_F(ContentTest, LifecycleRunsForTheWholeTreeBeforeInstantiateReturns) {
    files.write("T.json", R"({"name": "R", "components": [{"type": "Recorder", "label": "R", "seen": "A/A1"}],
      "children": [
        {"name": "A", "components": [{"type": "Recorder", "label": "A"}],
         "children": [{"name": "A1", "components": [{"type": "Recorder", "label": "A1", "seen": "B"}]}]},
        {"name": "B", "components": [{"type": "Recorder", "label": "B"}, {"type": "Recorder", "label": "B2", "enabled": false}]},
        {"name": "C", "active": false, "components": [{"type": "Recorder", "label": "C"}]}]})");
    GameObject* r = content().instantiate("T");
    ASSERT_TRUE(r);
    // Each object is awakened and enabled before the next one, parents before children.
    // "awake:R->A1" shows that R already sees A1 in its own awake, although A1 wakes later, so the
    // tree is built and its references are set before the first awake. B2 is disabled: it wakes
    // but is not enabled. C is inactive and records nothing.
    EXPECT_EQ(events(), (std::vector<std::string>{"awake:R->A1", "enable:R", "awake:A", "enable:A", "awake:A1->B",
                                                  "enable:A1", "awake:B", "enable:B", "awake:B2"}));
    events().clear();
    // The awake that C missed while inactive is made up for at the moment it is shown, not at the
    // next step.
    child(r, "C")->setActive(true);
    EXPECT_EQ(events(), (std::vector<std::string>{"awake:C", "enable:C"}));
    events().clear();
    world.step(1.0 / 60);
    // Start waits for the first step, and all starts come before the first update. C joins in,
    // having been shown before the step, while the disabled B2 gets neither.
    EXPECT_EQ(events(), (std::vector<std::string>{"start:R", "start:A", "start:A1", "start:B", "start:C", "update:R",
                                                  "update:A", "update:A1", "update:B", "update:C"}));
}

TEST_F(ContentTest, UnderAnInactiveParentNothingWakesUntilShown) {
    files.write("T.json", R"({"name": "T", "components": [{"type": "Recorder", "label": "T"}]})");
    GameObject* parent = world.createObject("Parent");
    parent->setActive(false);
    // T itself is active; the inactive parent alone holds back its awake.
    GameObject* t = content().instantiate("T", &parent->transform());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->parentObject(), parent);
    EXPECT_TRUE(events().empty());
    parent->setActive(true);
    EXPECT_EQ(events(), (std::vector<std::string>{"awake:T", "enable:T"}));
}

TEST_F(ContentTest, TransformIsLocalToTheParent) {
    files.write("T.json", R"({"name": "T", "tag": "Player", "layer": 3,
      "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]}})");
    GameObject* parent = world.createObject("Parent");
    parent->transform().setPosition(Vec3(10, 0, 0));
    GameObject* t = content().instantiate("T", &parent->transform());
    EXPECT_EQ(t->tag(), "Player");
    EXPECT_EQ(t->layer(), 3);
    EXPECT_EQ(t->transform().localPosition(), Vec3(1, 2, 3));
    // The file's position is an offset from the parent: 10 + 1 = 11 in the world, while the local
    // x stays 1.
    EXPECT_NEAR(t->transform().position().x, 11, 1e-5);
    EXPECT_NEAR(t->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(t->transform().localScale(), Vec3(2));
}

TEST_F(ContentTest, RepeatedInstantiationUsesTheParsedCopy) {
    files.write("T.json", R"({"name": "T", "components": [{"type": "Gun", "ammo": 4}]})");
    TemplatePtr first = content().load("T");
    // The file changes on disk after it was parsed, and the change must go unnoticed until the
    // cache is cleared: 4 before, 8 after.
    files.write("T.json", R"({"name": "T", "components": [{"type": "Gun", "ammo": 8}]})");
    EXPECT_EQ(content().load("T"), first);
    EXPECT_EQ(content().instantiate("T")->getComponent<Gun>()->ammo, 4);
    content().clearCache();
    EXPECT_EQ(content().instantiate("T")->getComponent<Gun>()->ammo, 8);
}

// Instances point at the prefab's parsed lists and copy only the path to
// what they change, so a level of many instances costs little more than
// the prefab once; what they change still never reaches the prefab.
TEST_F(ContentTest, InstancesShareThePrefabsTreeExceptWhatTheyChange) {
    files.write("Props/Post.json", R"({"name": "Post",
      "components": [{"type": "Mover", "speed": 2, "target": "Player"}],
      "children": [{"name": "Top", "components": [{"type": "Gun", "ammo": 5}]},
                   {"name": "Base", "components": [{"type": "Gun", "ammo": 1}]}]})");
    files.write("Level/Row.json", R"({"name": "Row", "children": [
      {"prefab": "Props/Post"},
      {"prefab": "Props/Post", "overrides": {"Top:Gun.ammo": 9}},
      {"name": "Player"}]})");
    TemplatePtr post = content().load("Props/Post");
    TemplatePtr row = content().load("Level/Row");
    ASSERT_TRUE(post && row) << logText();
    // These are references into the two parsed templates, so post and row must be kept as long as
    // they are used.
    const NodeDesc& prefab = post->roots().front();
    const NodeDesc& plain = row->roots().front().children[0];
    const NodeDesc& changed = row->roots().front().children[1];
    EXPECT_TRUE(plain.children.sharesWith(prefab.children));
    // Changing Top's ammo needs a new list of children and, in it, a new list of Top's components.
    // Nothing else lies on that path, which is why Base's components are still the prefab's own.
    EXPECT_FALSE(changed.children.sharesWith(prefab.children));
    EXPECT_TRUE(changed.children[1].components.sharesWith(prefab.children[1].components)) << "Base is untouched";
    EXPECT_FALSE(changed.children[0].components.sharesWith(prefab.children[0].components));
    // "Player" is the level's: settled in the level's copy of the root's list only.
    EXPECT_FALSE(plain.components.sharesWith(prefab.components));
    // Field 1 is target, after speed. The prefab's file has no Player, so the reference stays open
    // there, while the level settles it in its copy. Written into a shared list, the mark would
    // change the prefab for its other users too.
    EXPECT_FALSE(prefab.components[0].fields[1].ref.inTree);
    EXPECT_TRUE(plain.components[0].fields[1].ref.inTree);

    GameObject* level = content().instantiate("Level/Row");
    ASSERT_TRUE(level) << logText();
    GameObject* a = &level->transform().child(0)->gameObject();
    GameObject* b = &level->transform().child(1)->gameObject();
    EXPECT_EQ(child(a, "Top")->getComponent<Gun>()->ammo, 5);
    EXPECT_EQ(child(b, "Top")->getComponent<Gun>()->ammo, 9);
    EXPECT_EQ(child(b, "Base")->getComponent<Gun>()->ammo, 1);
    EXPECT_EQ(a->getComponent<Mover>()->target.get(), child(level, "Player"));
    EXPECT_EQ(b->getComponent<Mover>()->target.get(), child(level, "Player"));
    // The prefab is built once more after both uses, to show that the 9 given to one of them did
    // not reach it.
    EXPECT_EQ(child(content().instantiate("Props/Post"), "Top")->getComponent<Gun>()->ammo, 5);
}

// A long session does not keep every level it built: files not asked for
// during a while leave the cache, but never the current scene or its prefabs.
TEST_F(ContentTest, TheCacheDropsFilesUnusedForAWhileButKeepsTheScenes) {
    files.write("Props/Lamp.json", R"({"name": "Lamp"})");
    files.write("Props/Stand.json", R"({"name": "Stand", "children": [{"prefab": "Props/Lamp"}]})");
    files.write("Level/A.json", R"({"name": "A"})");
    files.write("Level/B.json", R"({"name": "B"})");
    files.write("scenes/Hall.json", R"({"roots": [{"prefab": "Props/Stand"}]})");
    // The test moves the cache's clock by hand through advance(). No world step runs until the
    // end, so the ages below are exact.
    TemplateCache& cache = *content().cache();
    ASSERT_TRUE(cache.getScene("Hall")->ok());
    cache.keep(cache.getScene("Hall"));
    cache.get("Level/A");
    cache.advance(50);
    cache.get("Level/B");
    cache.advance(50);
    cache.get("Level/A"); // asked again: its age starts over
    cache.advance(50);
    // The clock stands at 150. Level/A was last asked for at 100 and Level/B at 50, so they are 50
    // and 100 old, both within the 120 allowed.
    EXPECT_EQ(cache.trim(120), 0u);
    cache.advance(50);
    // At 200, Level/B is 150 old and goes. Level/A is 100 old and stays, but only because it was
    // asked for again: counted from its first use it would be 200 old.
    EXPECT_EQ(cache.trim(120), 1u);
    EXPECT_FALSE(cache.contains("Level/B"));
    EXPECT_TRUE(cache.contains("Level/A"));
    cache.advance(500);
    cache.trim(120);
    EXPECT_FALSE(cache.contains("Level/A"));
    EXPECT_TRUE(cache.contains("Props/Stand"));
    EXPECT_TRUE(cache.contains("Props/Lamp")) << "a prefab of a prefab of the scene";
    // The three left are the scene and its two prefabs. They are far older than the limit, so only
    // keep() holds them.
    EXPECT_EQ(cache.size(), 3u);
    // Giving up the kept scene removes nothing by itself; the next trim finds the three files too
    // old and drops them.
    cache.keep(nullptr);
    cache.trim(120);
    EXPECT_EQ(cache.size(), 0u);

    // Dropped is only forgotten: the next use parses the file again.
    GameObject* b = content().instantiate("Level/B");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->name(), "B");

    // The frames age the cache: the world's own steps trim it.
    files.write("Level/C.json", R"({"name": "C"})");
    content().instantiate("Level/C");
    // The loop ends as soon as the file is dropped, and after 7500 steps, or 125 seconds of game
    // time, at the latest. Asking contains() every frame must not count as a use, or the file
    // would never grow old.
    for (int f = 0; f < 60 * 125 && cache.contains("Level/C"); ++f) world.step(1.0 / 60);
    EXPECT_FALSE(cache.contains("Level/C"));
    EXPECT_GT(cache.now(), Content::kUnusedSeconds);
}

TEST_F(ContentTest, CloneOfALiveObjectRemapsReferencesInsideTheCopy) {
    GameObject* outside = world.createObject("Outside");
    files.write("Units/Unit.json", kUnit);
    GameObject* unit = content().instantiate("Units/Unit");
    auto* probe = unit->getComponent<Probe>();
    probe->i = 42; // a change made at run time is copied too
    probe->rows[0].weight = 1.5f;
    // This entry was null in the template. It now points outside the unit, so the clone has one
    // reference to carry over as it is beside those it must redirect.
    probe->objects[2] = Ref<GameObject>(outside);
    child(unit, "Body")->addComponent<Unregistered>();
    child(unit, "Body/Gun")->setActive(false);
    GameObject* holder = world.createObject("Holder");
    events().clear();
    // The log is emptied after the setup so that the message looked for below can only come from
    // the clone.
    Log::clear();

    GameObject* copy = content().instantiate(*unit, &holder->transform());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parentObject(), holder);
    EXPECT_EQ(copy->name(), "Unit");
    GameObject* body = child(copy, "Body");
    GameObject* gun = child(copy, "Body/Gun");
    ASSERT_TRUE(body && gun);
    EXPECT_FALSE(gun->activeSelf());
    auto* cp = copy->getComponent<Probe>();
    EXPECT_EQ(cp->i, 42);
    EXPECT_FLOAT_EQ(cp->rows[0].weight, 1.5f);
    // A reference to an object inside the unit is swapped for that object's counterpart in the
    // copy. This holds for the gun as well, although it is inactive.
    EXPECT_EQ(cp->object.get(), gun);
    EXPECT_EQ(cp->mover.get(), body->getComponent<Mover>());
    EXPECT_EQ(cp->rows[0].target.get(), copy);
    EXPECT_EQ(cp->objects[2].get(), outside); // outside the subtree: the same target
    EXPECT_EQ(gun->getComponent<Gun>()->owner.get(), body->getComponent<Mover>());
    // A component of an unregistered type is left out with a message in the log, and the rest of
    // the object is still copied.
    EXPECT_EQ(body->getComponent<Unregistered>(), nullptr);
    EXPECT_TRUE(logHas("is not a registered component"));
    // The original still points at its own objects.
    EXPECT_EQ(probe->object.get(), child(unit, "Body/Gun"));
}

TEST_F(ContentTest, CloneRunsTheLifecycleAndCanGoUnderItsOwnSubtree) {
    files.write("T.json", R"({"name": "T", "components": [{"type": "Recorder", "label": "T"}],
      "children": [{"name": "Kid", "components": [{"type": "Recorder", "label": "Kid"}]}]})");
    GameObject* t = content().instantiate("T");
    // The position is set at run time and is not in the file, so the copy can only get its 5 from
    // the live object.
    t->transform().setPosition(Vec3(5, 0, 0));
    events().clear();
    GameObject* root = content().instantiate(*t);
    EXPECT_EQ(root->parentObject(), nullptr);
    EXPECT_NEAR(root->transform().position().x, 5, 1e-5); // a root copy keeps the world pose
    EXPECT_EQ(events(), (std::vector<std::string>{"awake:T", "enable:T", "awake:Kid", "enable:Kid"}));

    // The copy is put inside the tree it is made from. The walk over the original must not come
    // upon the new objects, or the copy would start to copy itself.
    GameObject* inner = content().instantiate(*t, &child(t, "Kid")->transform());
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->parentObject(), child(t, "Kid"));
    EXPECT_EQ(inner->transform().childCount(), 1u); // only the original's one child was copied
}

TEST_F(ContentTest, WrittenTreeReadsBackWithEveryKindOfField) {
    files.write("T.json", R"({"name": "T", "tag": "Tagged", "transform": {"position": [1, 2, 3], "rotation": [0, 45, 0]},
      "components": [{"type": "Probe", "i": -7, "f": 0.1, "b": true, "text": "héllo \"x\"", "kind": "Huge",
        "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "color": "#ff800040", "sprite": "coin", "clip": "audioClipCoin",
        "controller": "Player", "prefab": "Props/Gun", "object": "Body", "mover": "Body#Mover", "numbers": [3, 1, 2],
        "rows": [{"count": 2, "weight": 0.5, "kind": 1, "target": "."}], "row": {"count": 9},
        "objects": ["Body", null]}],
      "children": [{"name": "Body", "active": false, "components": [{"type": "Mover", "enabled": false, "speed": 3}]}]})");
    GameObject* a = content().instantiate("T");
    ASSERT_TRUE(a) << logText();
    // The tree goes from object to text, to template, to a second object, and to text again. Equal
    // texts show that nothing is lost or reworded on the second pass, references included.
    const std::string json = content().toJson(*a);
    TemplatePtr back = content().parseText(json, "written");
    ASSERT_TRUE(back->ok()) << json << "\n" << (back->problems().empty() ? "" : back->problems()[0].text());
    GameObject* b = content().instantiate(*back);
    ASSERT_TRUE(b);
    EXPECT_EQ(content().toJson(*b), json);

    // Equal texts alone are not enough: a field left out by the first writing would be absent from
    // both. So the values are checked on the second object against those in the file.
    auto* p = b->getComponent<Probe>();
    EXPECT_EQ(p->i, -7);
    EXPECT_FLOAT_EQ(p->f, 0.1f);
    EXPECT_TRUE(p->b);
    EXPECT_EQ(p->text, "héllo \"x\"");
    EXPECT_EQ(p->kind, Kind::Huge);
    EXPECT_EQ(p->v4, Vec4(1, 2, 3, 4));
    // The colour is written as four pairs of hex digits, with alpha last: ff is 255, or 1.0; 80 is
    // 128; 00 is 0; and 40 is 64, each divided by 255.
    EXPECT_EQ(p->color, (Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
    EXPECT_EQ(p->sprite.name, "coin");
    EXPECT_EQ(p->clip.name, "audioClipCoin");
    EXPECT_EQ(p->controller.name, "Player");
    EXPECT_EQ(p->prefab.name, "Props/Gun");
    GameObject* body = child(b, "Body");
    EXPECT_EQ(p->object.get(), body);
    // "Body#Mover" names the component type after the "#", where a plain "Body" would leave the
    // choice to the type of the field.
    EXPECT_EQ(p->mover.get(), body->getComponent<Mover>());
    EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(p->rows.size(), 1u);
    // The file gives this kind as the number 1 and the one above by its name, "Huge"; both forms
    // are read.
    EXPECT_EQ(p->rows[0].kind, Kind::Big);
    EXPECT_EQ(p->rows[0].target.get(), b);
    EXPECT_EQ(p->row.count, 9);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_FALSE(body->getComponent<Mover>()->enabled());
    EXPECT_EQ(b->tag(), "Tagged");
    EXPECT_NEAR(b->transform().localEulerAngles().y, 45, 1e-3);
}

TEST_F(ContentTest, ABrokenTemplateBuildsNothing) {
    // The good child comes before the bad one, so building objects while still checking would
    // leave a half-made tree behind. The count of scene roots must not change.
    files.write("T.json", R"({"name": "T", "children": [{"name": "ok"}, {"name": "bad", "components": [{"type": "Nope"}]}]})");
    const size_t before = world.sceneRoots().size();
    EXPECT_EQ(content().instantiate("T"), nullptr);
    EXPECT_EQ(world.sceneRoots().size(), before);
    // An empty prefab name also gives null, so a field that was not filled in can be passed on and
    // its result tested.
    EXPECT_EQ(content().instantiate(PrefabName{}), nullptr);
}

} // namespace
} // namespace contenttest
