/*
 * Turns the JSON text of an animator controller into a shared, read-only AnimatorController and
 * looks up its names. The file and text entry points all end in read(), which parses the JSON and
 * hands the tree to AnimatorControllerParser. The parser fills one controller section by section,
 * replacing names with indices as it goes, so each section may only refer to sections already
 * read. The first problem unwinds to read(), which returns null and leaves the problem in the
 * caller's list. Parameter names also get numbers from one process-wide table guarded by a mutex,
 * so a number means the same name in every controller.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/JsonReader.h"
#include "engine/core/Log.h"

namespace engine {

using nlohmann::json;

// Reads one controller document, checking every value and naming where a
// problem is.
class AnimatorControllerParser {
public:
    AnimatorControllerParser(std::string source, JsonReader& reader) : m_source(std::move(source)), m_reader(reader) {}

    // Parameters come first, then states, then transitions: a transition resolves its states and
    // condition parameters against the lists in c, so both must be complete by then.
    std::shared_ptr<const AnimatorController> parse(const json& root, std::string name) {
        auto c = std::make_shared<AnimatorController>();
        c->m_name = std::move(name);
        c->m_source = m_source;
        if (!root.is_object()) fail("", "a controller is a JSON object");
        allowKeys(root, "", {"parameters", "states", "transitions", "defaultState", "blend"});
        // The document-wide blend is the fallback for each transition that gives none of its own;
        // 0.1 seconds applies when the document has none either.
        const float blend = number(root, "blend", "", 0.1f, 0.0f);

        if (root.contains("parameters")) {
            const json& ps = array(root["parameters"], "/parameters");
            // c is passed while its list is still growing, so parameter() sees exactly the entries
            // before this one and can refuse a repeated name. The states below work the same way.
            for (size_t k = 0; k < ps.size(); ++k) c->m_parameters.push_back(parameter(ps[k], at("/parameters", k), *c));
        }
        if (!root.contains("states")) fail("/states", "missing; a controller needs at least one state");
        const json& ss = array(root["states"], "/states");
        // With at least one state guaranteed, the default state index 0 is valid even when the
        // document names no default.
        if (ss.empty()) fail("/states", "empty; a controller needs at least one state");
        for (size_t k = 0; k < ss.size(); ++k) c->m_states.push_back(state(ss[k], at("/states", k), *c));

        if (root.contains("defaultState")) {
            const std::string d = text(root["defaultState"], "/defaultState");
            // Without this key m_defaultState keeps its 0, the first state in the file.
            c->m_defaultState = c->stateIndex(d);
            if (c->m_defaultState < 0) fail("/defaultState", "no state is named \"" + d + "\"");
        }
        if (root.contains("transitions")) {
            const json& ts = array(root["transitions"], "/transitions");
            for (size_t k = 0; k < ts.size(); ++k) {
                // Taken before the push below, so it is the slot this transition is about to get.
                const int index = static_cast<int>(c->m_transitions.size());
                AnimTransition t = transition(ts[k], at("/transitions", k), *c, blend);
                // Transitions are stored once, in file order; the any-state list and the states
                // hold only indices into them. t.from has to be read here, before t is moved away.
                if (t.from < 0) c->m_anyState.push_back(index);
                else c->m_states[t.from].transitions.push_back(index);
                c->m_transitions.push_back(std::move(t));
            }
        }
        // Builds the table behind parameterIndexOfKey(). Keys are shared by the process, so they
        // may start high: if this controller's only parameter has key 5, the table grows to six
        // entries, five of -1 and then 0.
        for (size_t k = 0; k < c->m_parameters.size(); ++k) {
            const auto key = static_cast<size_t>(AnimatorController::parameterKey(c->m_parameters[k].name));
            if (key >= c->m_byKey.size()) c->m_byKey.resize(key + 1, -1);
            c->m_byKey[key] = static_cast<int>(k);
        }
        return c;
    }

    // The first problem ends the read: what comes after it would mostly
    // follow from it. Thrown only inside this parser and caught by read().
    struct Stop {};
    // Never returns, so code after a failed check can rely on what was checked.
    [[noreturn]] void fail(const std::string& path, const std::string& problem) const {
        m_reader.problem(path, problem);
        throw Stop{};
    }

private:
    // JSON Pointers, as every content message writes places.
    static std::string at(const std::string& path, size_t k) { return path + "/" + std::to_string(k); }
    static std::string key(const std::string& path, const char* k) { return path + "/" + k; }

    // Makes a misspelt key an error instead of a silently used default. The value must already be
    // known to be an object, since iterators over other kinds have no key().
    void allowKeys(const json& o, const std::string& path, std::initializer_list<const char*> keys) const {
        for (auto it = o.begin(); it != o.end(); ++it) {
            // it.key() is a std::string, so this compares characters, not pointers.
            const bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
            if (!known) fail(key(path, it.key().c_str()), "unknown key");
        }
    }
    // Returns the same element it was given, so the reference lasts as long as the parsed
    // document.
    const json& array(const json& v, const std::string& path) const {
        if (!v.is_array()) fail(path, "expected an array");
        return v;
    }
    std::string text(const json& v, const std::string& path) const {
        if (!v.is_string()) fail(path, "expected a text");
        std::string s = v.get<std::string>();
        if (s.empty()) fail(path, "must not be empty");
        return s;
    }
    // The minimum itself is allowed, and the fallback is returned unchecked. The contains() test
    // has to come first: operator[] on a const json object is undefined for a missing key.
    float number(const json& o, const char* k, const std::string& path, float fallback, float min) const {
        if (!o.contains(k)) return fallback;
        const json& v = o[k];
        const float f = floatOf(v, key(path, k));
        if (f < min) fail(key(path, k), "must be at least " + trimmed(min));
        return f;
    }
    bool boolean(const json& o, const char* k, const std::string& path, bool fallback) const {
        if (!o.contains(k)) return fallback;
        if (!o[k].is_boolean()) fail(key(path, k), "expected true or false");
        return o[k].get<bool>();
    }
    Vec3 vec3(const json& v, const std::string& path) const {
        if (!v.is_array() || v.size() != 3) fail(path, "expected three numbers [x, y, z]");
        return Vec3(floatOf(v[0], at(path, 0)), floatOf(v[1], at(path, 1)), floatOf(v[2], at(path, 2)));
    }
    float floatOf(const json& v, const std::string& path) const {
        if (!v.is_number()) fail(path, "expected a number");
        const double d = v.get<double>();
        // Written as a negated <= so that NaN fails too. The bound lies just under the largest
        // float, about 3.4e38, so the narrowing below stays in range: 1e39 is refused here.
        if (!(std::fabs(d) <= 3.0e38)) fail(path, "expected a number that fits a float");
        return static_cast<float>(d);
    }
    // Stream output drops trailing zeros: 0 gives "0", where std::to_string would give "0.000000".
    static std::string trimmed(float f) {
        std::ostringstream s;
        s << f;
        return s.str();
    }

    AnimParameter parameter(const json& p, const std::string& path, const AnimatorController& c) const {
        if (!p.is_object()) fail(path, "a parameter is an object with a name and a type");
        allowKeys(p, path, {"name", "type", "default"});
        AnimParameter out;
        if (!p.contains("name")) fail(key(path, "name"), "missing");
        out.name = text(p["name"], key(path, "name"));
        if (c.parameterIndex(out.name) >= 0) fail(key(path, "name"), "a second parameter named \"" + out.name + "\"");
        if (!p.contains("type")) fail(key(path, "type"), "missing");
        const std::string type = text(p["type"], key(path, "type"));
        if (type == "float") out.type = AnimParamType::Float;
        else if (type == "bool") out.type = AnimParamType::Bool;
        else if (type == "trigger") out.type = AnimParamType::Trigger;
        else fail(key(path, "type"), "\"" + type + "\" is not float, bool or trigger");
        if (p.contains("default")) {
            const json& d = p["default"];
            // The type is read before the default because it decides which kind of value is
            // accepted. A bool takes only true or false, so 0 or 1 is refused.
            if (out.type == AnimParamType::Float) {
                out.defaultFloat = floatOf(d, key(path, "default"));
            } else if (out.type == AnimParamType::Bool) {
                if (!d.is_boolean()) fail(key(path, "default"), "expected true or false for a bool parameter");
                out.defaultBool = d.get<bool>();
            } else {
                fail(key(path, "default"), "a trigger starts unset and has no default");
            }
        }
        return out;
    }

    // Leaves the state's transitions empty; parse() adds them once all states are known.
    AnimState state(const json& s, const std::string& path, const AnimatorController& c) const {
        if (!s.is_object()) fail(path, "a state is an object with a name and a pose");
        allowKeys(s, path, {"name", "pose", "speed", "duration", "loop", "events"});
        AnimState out;
        if (!s.contains("name")) fail(key(path, "name"), "missing");
        out.name = text(s["name"], key(path, "name"));
        if (c.stateIndex(out.name) >= 0) fail(key(path, "name"), "a second state named \"" + out.name + "\"");
        if (!s.contains("pose")) fail(key(path, "pose"), "missing");
        pose(s["pose"], key(path, "pose"), out);
        out.speed = number(s, "speed", path, 1.0f, 0.0f);
        out.duration = number(s, "duration", path, 1.0f, 0.0f);
        // number() lets its minimum through, so zero needs its own check. It also catches tiny
        // values that narrow to zero, such as 1e-50.
        if (out.duration <= 0) fail(key(path, "duration"), "must be more than 0 seconds");
        out.loop = boolean(s, "loop", path, true);
        if (s.contains("events")) {
            const std::string ep = key(path, "events");
            const json& es = array(s["events"], ep);
            for (size_t k = 0; k < es.size(); ++k) out.events.push_back(event(es[k], at(ep, k)));
            // Sorted only after reading, so that error places use the positions in the file. The
            // stable sort keeps file order for equal times: 0.5, 0.2, 0.5 becomes 0.2, then the
            // first 0.5, then the second.
            std::stable_sort(out.events.begin(), out.events.end(),
                             [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        }
        return out;
    }

    // Accepts a plain name, which leaves the pose parameters at their defaults, or an object that
    // can set them.
    void pose(const json& p, const std::string& path, AnimState& out) const {
        std::string name;
        if (p.is_string()) {
            name = p.get<std::string>();
        } else if (p.is_object()) {
            allowKeys(p, path, {"name", "amplitude", "rotate", "move", "back"});
            if (!p.contains("name")) fail(key(path, "name"), "missing");
            name = text(p["name"], key(path, "name"));
            out.poseParams.amplitude = number(p, "amplitude", path, 1.0f, 0.0f);
            if (p.contains("rotate")) {
                out.poseParams.rotate = vec3(p["rotate"], key(path, "rotate"));
                // The flag tells a given [0, 0, 0] from no value at all: without it
                // PoseLibrary::evaluate() uses the one-shot rotation passed by its caller. hasMove
                // does the same for the movement.
                out.poseParams.hasRotate = true;
            }
            if (p.contains("move")) {
                out.poseParams.move = vec3(p["move"], key(path, "move"));
                out.poseParams.hasMove = true;
            }
            // Read by the one-shot pose. With back it goes out and returns, at full reach at phase
            // 0.5 and at rest again at 1; without it, it eases out to 0.875 at phase 0.5 and
            // reaches 1 at the end.
            out.poseParams.back = boolean(p, "back", path, false);
        } else {
            fail(path, "expected a pose name or an object with one");
        }
        // A wrong name is reported at the "name" key in the object form and at the pose itself in
        // the plain form.
        if (!PoseLibrary::poseFromName(name, out.pose))
            fail(p.is_object() ? key(path, "name") : path,
                 "unknown pose \"" + name + "\" (rest, idle, run, leanLeft, leanRight, jump, shoot, die, dance, cheer, oneShot)");
    }

    AnimEvent event(const json& e, const std::string& path) const {
        if (!e.is_object()) fail(path, "an event is an object with a time and an op");
        allowKeys(e, path, {"time", "op", "arg", "path"});
        AnimEvent out;
        if (!e.contains("time")) fail(key(path, "time"), "missing");
        // Checks the lower end and the next line the upper, so both 0 and 1 are allowed. The
        // fallback is never used, since a missing time has already failed.
        out.time = number(e, "time", path, 0.0f, 0.0f);
        if (out.time > 1.0f) fail(key(path, "time"), "a normalised time runs from 0 to 1");
        if (!e.contains("op")) fail(key(path, "op"), "missing");
        out.op = text(e["op"], key(path, "op"));
        // Left empty when absent. text() refuses an empty string, so the default receiver is
        // chosen by leaving the key out.
        if (e.contains("path")) out.path = text(e["path"], key(path, "path"));
        if (e.contains("arg")) {
            const json& a = e["arg"];
            // Whole numbers that fit an int stay ints and other numbers become floats: 3 is an
            // int, 3.0 a float, and 3000000000 a float because it exceeds 2147483647. The range is
            // tested on the double before converting to int, which would otherwise lose the value.
            if (a.is_boolean()) out.arg = a.get<bool>();
            else if (a.is_number_integer() && a.get<double>() >= -2147483648.0 && a.get<double>() <= 2147483647.0)
                out.arg = a.get<int>();
            else if (a.is_number()) out.arg = floatOf(a, key(path, "arg"));
            else if (a.is_string()) out.arg = a.get<std::string>();
            else fail(key(path, "arg"), "expected a number, true or false, or a text");
        }
        return out;
    }

    AnimTransition transition(const json& t, const std::string& path, const AnimatorController& c, float blend) const {
        if (!t.is_object()) fail(path, "a transition is an object with from and to");
        allowKeys(t, path, {"from", "to", "when", "exitTime", "blend", "toSelf"});
        AnimTransition out;
        if (!t.contains("from")) fail(key(path, "from"), "missing (a state name or \"any\")");
        const std::string from = text(t["from"], key(path, "from"));
        // "any" is tested before the state names, so as a source it always means every state, even
        // if a state has that name.
        if (from == "any") out.from = -1;
        else if ((out.from = c.stateIndex(from)) < 0) fail(key(path, "from"), "no state is named \"" + from + "\"");
        if (!t.contains("to")) fail(key(path, "to"), "missing");
        const std::string to = text(t["to"], key(path, "to"));
        if ((out.to = c.stateIndex(to)) < 0) fail(key(path, "to"), "no state is named \"" + to + "\"");
        if (t.contains("when")) {
            const std::string wp = key(path, "when");
            const json& ws = array(t["when"], wp);
            for (size_t k = 0; k < ws.size(); ++k) out.conditions.push_back(condition(ws[k], at(wp, k), c));
        }
        // -1 marks no exit time, while a given 0 is a real one. There is no upper limit of 1
        // because loops count: 2.5 is halfway through the third cycle.
        out.exitTime = t.contains("exitTime") ? number(t, "exitTime", path, 0.0f, 0.0f) : -1.0f;
        out.blend = number(t, "blend", path, blend, 0.0f);
        out.toSelf = boolean(t, "toSelf", path, false);
        if (out.toSelf && out.from >= 0) fail(key(path, "toSelf"), "only an any-state transition may re-enter its state");
        // An exit time of 0 without conditions passes this check, since only a negative value
        // means none.
        if (out.conditions.empty() && out.exitTime < 0)
            fail(path, "has neither conditions (\"when\") nor an exit time, so it would be taken at once, every frame");
        return out;
    }

    AnimCondition condition(const json& w, const std::string& path, const AnimatorController& c) const {
        if (!w.is_object()) fail(path, "a condition is an object naming a parameter");
        allowKeys(w, path, {"param", "greater", "less", "is"});
        if (!w.contains("param")) fail(key(path, "param"), "missing");
        const std::string name = text(w["param"], key(path, "param"));
        AnimCondition out;
        out.parameter = c.parameterIndex(name);
        if (out.parameter < 0) fail(key(path, "param"), "no parameter is named \"" + name + "\"");
        const AnimParamType type = c.parameters()[out.parameter].type;
        // At most one test may be present, so the order in which the cases below look for them
        // does not matter.
        const int tests = int(w.contains("greater")) + int(w.contains("less")) + int(w.contains("is"));
        if (tests > 1) fail(path, "give one test: greater, less or is");
        // The parameter's type decides which tests are allowed. A float with only "is", or with no
        // test, ends in the error of its last branch.
        switch (type) {
        case AnimParamType::Float:
            if (w.contains("greater")) {
                out.test = AnimTest::Greater;
                out.value = requiredNumber(w["greater"], key(path, "greater"));
            } else if (w.contains("less")) {
                out.test = AnimTest::Less;
                out.value = requiredNumber(w["less"], key(path, "less"));
            } else {
                fail(path, "the float parameter \"" + name + "\" needs \"greater\" or \"less\"");
            }
            break;
        case AnimParamType::Bool:
            if (w.contains("greater") || w.contains("less"))
                fail(path, "the bool parameter \"" + name + "\" is tested with \"is\": true or false");
            // Naming a bool with no test means "is true", through the fallback.
            out.test = boolean(w, "is", path, true) ? AnimTest::True : AnimTest::False;
            break;
        case AnimParamType::Trigger:
            if (tests > 0) fail(path, "the trigger \"" + name + "\" takes no test; naming it means \"is set\"");
            out.test = AnimTest::Set;
            break;
        }
        return out;
    }

    // Unlike number() this sets no minimum, so thresholds may be negative.
    float requiredNumber(const json& v, const std::string& path) const {
        return floatOf(v, path);
    }

    std::string m_source;
    // Held by reference: the reader must outlive the parser, as it does in read(), where it is
    // declared first.
    JsonReader& m_reader;
};

// Gives either a complete controller or null. On an exception the half-filled one is freed as the
// stack unwinds, so callers never see it.
std::shared_ptr<const AnimatorController> AnimatorController::read(std::string_view text, const std::string& source,
                                                                  ContentProblems& problems) {
    JsonReader reader(source, problems);
    json root;
    if (!reader.parse(text, root)) return nullptr;
    AnimatorControllerParser parser(source, reader);
    try {
        // The controller is named after the source without folder and last extension:
        // "content/anim/Player.json" gives "Player". For text from memory, the source label plays
        // the same part.
        return parser.parse(root, std::filesystem::path(source).stem().string());
    } catch (const AnimatorControllerParser::Stop&) {
        return nullptr;
    } catch (const json::exception& e) {
        // An exception from the JSON library carries no document place of ours, so it is reported
        // against the whole document.
        reader.problem("", e.what());
        return nullptr;
    }
}

std::shared_ptr<const AnimatorController> AnimatorController::load(const std::filesystem::path& file,
                                                                  ContentProblems& problems) {
    std::string text;
    // readFile() returns the reason for a failure, so an empty string means the text was read.
    if (std::string why = JsonReader::readFile(file.string(), text); !why.empty()) {
        problems.push_back({file.string(), "", std::move(why)});
        return nullptr;
    }
    return read(text, file.string(), problems);
}

namespace {
// Logs each problem and passes the controller through unchanged, null included.
std::shared_ptr<const AnimatorController> logged(std::shared_ptr<const AnimatorController> c,
                                                 const ContentProblems& problems) {
    for (const auto& p : problems) Log::error("animator controller: " + p.text());
    return c;
}
} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::fromFile(const std::filesystem::path& file) {
    ContentProblems problems;
    auto c = load(file, problems);
    return logged(std::move(c), problems);
}

std::shared_ptr<const AnimatorController> AnimatorController::fromText(std::string_view text, const std::string& source) {
    ContentProblems problems;
    auto c = read(text, source, problems);
    return logged(std::move(c), problems);
}

// A linear search by exact, case-sensitive name. While parsing, it covers only the parameters read
// so far.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t k = 0; k < m_parameters.size(); ++k)
        if (m_parameters[k].name == name) return static_cast<int>(k);
    return -1;
}

namespace {
// A name's position is its key. Names are only ever appended, so a key keeps its meaning for the
// life of the process.
struct ParameterKeys {
    std::mutex mutex;
    std::vector<std::string> names;
};
// A function-local static is built on first use, and the language makes that safe when several
// threads arrive together.
ParameterKeys& parameterKeys() {
    static ParameterKeys keys; // controllers load on worker threads too
    return keys;
}
} // namespace

// Search and append share one lock; otherwise two threads could both miss a new name and give it
// two keys. Asking for an unknown name adds it, so this never returns -1. Keys follow the order of
// first use and can differ between runs, so they should not be saved.
int AnimatorController::parameterKey(std::string_view name) {
    ParameterKeys& keys = parameterKeys();
    std::lock_guard lock(keys.mutex);
    for (size_t k = 0; k < keys.names.size(); ++k)
        if (keys.names[k] == name) return static_cast<int>(k);
    keys.names.emplace_back(name);
    return static_cast<int>(keys.names.size() - 1);
}

// Returns a copy, because a reference into the table could dangle once another thread appends and
// the vector reallocates. A key never handed out gives an empty string.
std::string AnimatorController::parameterName(int key) {
    ParameterKeys& keys = parameterKeys();
    std::lock_guard lock(keys.mutex);
    return key >= 0 && static_cast<size_t>(key) < keys.names.size() ? keys.names[static_cast<size_t>(key)] : "";
}

// Serves the parser in two ways: finding a repeated state name while the list grows, and turning
// the names in transitions and the default state into indices. -1 means no such state.
int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t k = 0; k < m_states.size(); ++k)
        if (m_states[k].name == name) return static_cast<int>(k);
    return -1;
}

} // namespace engine
