/*
 * Gives the content tests components to load, a folder to load from and a world to load into.
 * Before each test, SetUp registers the components under the names JSON uses, empties the shared
 * event list and log, and points the world's Content system at a new temporary folder. The test
 * then writes its files there and loads or validates them. JSON keys are tied to members in
 * describe(), where a type can also attach a rule that reports bad values.
 */
#pragma once
// Component types, a temporary content folder and a world for the content tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace contenttest {

using namespace engine;

// The gap before 5 keeps value and position apart: Huge is third in kKindNames but has the value
// 5, so a lookup that mixed up the two would show.
enum class Kind { Small = 0, Big = 1, Huge = 5 };
constexpr EnumName<Kind> kKindNames[] = {{Kind::Small, "Small"}, {Kind::Big, "Big"}, {Kind::Huge, "Huge"}};

// A static inside an inline function is one list for the whole program, even when several test
// sources include this header.
inline std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

struct Mover : Component {
    float speed = 1;
    Ref<GameObject> target;
    static void describe(TypeBuilder<Mover>& t) { t.field("speed", &Mover::speed).field("target", &Mover::target); }
};

struct Gun : Component {
    int ammo = 0;
    // Content writes the name of an object here, and the reference is to the Mover on that object.
    // A named object without one is an error of its own, apart from a name that is not found.
    Ref<Mover> owner;
    static void describe(TypeBuilder<Gun>& t) { t.field("ammo", &Gun::ammo).field("owner", &Gun::owner); }
};

// A plain struct, not a component, nested in Probe both singly and in a list. Its rule names just
// "count", and the place of the row is put in front: a bad second row is reported at rows/1/count.
// The default of 1 lets a row that omits count pass.
struct Row {
    int count = 1;
    float weight = 0;
    Kind kind = Kind::Small;
    Ref<GameObject> target;
    static void describe(TypeBuilder<Row>& t) {
        t.field("count", &Row::count).field("weight", &Row::weight).field("kind", &Row::kind).field("target", &Row::target);
        t.rule([](const Row& r, RuleReport& out) {
            if (r.count <= 0) out.fail("count", "count must be positive");
        });
    }
};

// One field of every kind content can write.
struct Probe : Component {
    int i = 0;
    float f = 0;
    bool b = false;
    std::string text;
    Kind kind = Kind::Small;
    Vec2 v2{0.0f};
    Vec3 v3{0.0f};
    Vec4 v4{0.0f};
    Color color;
    SpriteName sprite;
    ClipName clip;
    ControllerName controller;
    PrefabName prefab;
    Ref<GameObject> object;
    Ref<Mover> mover;
    std::vector<int> numbers;
    std::vector<Row> rows;
    Row row;
    std::vector<Ref<GameObject>> objects;
    static void describe(TypeBuilder<Probe>& t) {
        t.field("i", &Probe::i).field("f", &Probe::f).field("b", &Probe::b).field("text", &Probe::text);
        t.field("kind", &Probe::kind).field("v2", &Probe::v2).field("v3", &Probe::v3).field("v4", &Probe::v4);
        t.field("color", &Probe::color).field("sprite", &Probe::sprite).field("clip", &Probe::clip);
        t.field("controller", &Probe::controller).field("prefab", &Probe::prefab).field("object", &Probe::object);
        t.field("mover", &Probe::mover).field("numbers", &Probe::numbers).field("rows", &Probe::rows);
        t.field("row", &Probe::row).field("objects", &Probe::objects);
        t.rule([](const Probe& p, RuleReport& out) {
            if (p.i < 0) out.fail("i", "i must not be negative");
        });
    }
};

// Records its lifecycle into events() as "awake:<label>" and so on.
struct Recorder : Component {
    std::string label;
    Ref<GameObject> seen; // read in awake, to show fields are set by then
    // With label "a" and seen set to an object named Door this records "awake:a->Door"; with seen
    // unset, just "awake:a".
    void awake() override {
        events().push_back("awake:" + label + (seen ? "->" + seen->name() : ""));
    }
    void onEnable() override { events().push_back("enable:" + label); }
    void start() override { events().push_back("start:" + label); }
    void update() override { events().push_back("update:" + label); }
    void onDestroy() override { events().push_back("destroy:" + label); }
    static void describe(TypeBuilder<Recorder>& t) { t.field("label", &Recorder::label).field("seen", &Recorder::seen); }
};

// Not registered: copies of live objects leave it out.
struct Unregistered : Component {};

// Runs before every test on a registry shared by the whole process, so registering the same names
// again has to be harmless.
inline void registerTestComponents() {
    auto& r = ComponentRegistry::instance();
    r.addEnum("Kind", kKindNames);
    r.addStruct<Row>("Row");
    r.add<Mover>("Mover");
    r.add<Gun>("Gun");
    r.add<Probe>("Probe");
    r.add<Recorder>("Recorder");
}

// A content folder of its own, removed afterwards.
class TempContent {
public:
    TempContent() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "br-content-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's own buffer,
        // and m_dir can be taken only after the call.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        m_dir = tmpl;
    }
    ~TempContent() {
        std::error_code ec;
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the test program.
        std::filesystem::remove_all(m_dir, ec);
    }
    // Writes <dir>/<relative> (e.g. "Level/Level7.json").
    void write(const std::string& relative, const std::string& text) const {
        const auto path = std::filesystem::path(m_dir) / relative;
        // Creates the folders in between, so "Level/Level7.json" needs no earlier step. For a
        // top-level file the parent is the content folder itself, which already exists.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    const std::string& dir() const { return m_dir; }
    std::string file(const std::string& relative) const { return m_dir + "/" + relative; }

private:
    std::string m_dir;
};

// A world with the content service pointed at a temporary folder.
class ContentTest : public ::testing::Test {
protected:
    // A derived fixture that overrides this has to call it first, or its types stay unregistered
    // and old log lines remain.
    void SetUp() override {
        registerTestComponents();
        events().clear();
        Log::clear();
        content().setContentDir(files.dir());
    }
    Content& content() { return world.system<Content>(); }

    bool logHas(const std::string& part) const {
        for (auto& l : Log::lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string logText() const {
        std::string s;
        for (auto& l : Log::lines()) s += l + "\n";
        return s;
    }

    // Declared before world so that it is destroyed after it: the folder still exists while the
    // world shuts down.
    TempContent files;
    World world;
};

} // namespace contenttest
