/*
 * Turns a script, a JSON array of one-key objects, into a list of typed steps, checking shape and
 * range before anything is played. load reads the file and hands its text to parse, which stops at
 * the first bad step, so a caller gets a whole script or none. Steps share a few general fields,
 * and the kind decides which of them carry meaning. An empty array is a valid script without
 * steps.
 */
#include "app/Script.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/JsonReader.h"
#include "engine/ui/KeyRouting.h"

using json = nlohmann::ordered_json;

namespace {

constexpr double kMaxSeconds = 24 * 3600.0 * 366; // a year of simulated time is plenty

// A point on the 1080 x 1920 script screen, edges included: a finger off
// the screen would press nothing and stay down.
bool point(const json& v, float& x, float& y) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    const double dx = v[0].get<double>(), dy = v[1].get<double>();
    // Written as a negated range, so a NaN, which fails every comparison, is refused as well.
    // [1080, 1920] passes and [1080.5, 0] doesn't; x and y stay unchanged on failure.
    if (!(dx >= 0 && dx <= 1080 && dy >= 0 && dy <= 1920)) return false;
    x = static_cast<float>(dx);
    y = static_cast<float>(dy);
    return true;
}

// out is written before the range check, so it may hold a bad value when the result is false;
// parse then drops the whole step.
bool seconds(const json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return std::isfinite(out) && out >= 0 && out <= kMaxSeconds;
}

} // namespace

std::optional<Script> Script::parse(const std::string& text, const std::string& fileName, std::string& error) {
    json doc;
    if (std::string why = engine::JsonReader::check(text, doc); !why.empty()) {
        error = fileName + ": " + why;
        return std::nullopt;
    }
    if (!doc.is_array()) {
        error = fileName + ": a script is a JSON array of steps";
        return std::nullopt;
    }
    Script script;
    for (size_t i = 0; i < doc.size(); ++i) {
        const json& st = doc[i];
        // Sets the message and gives the empty result in one expression. Steps count from 0, so
        // the third one is reported as "step 2".
        auto bad = [&](const std::string& why) {
            error = fileName + ": step " + std::to_string(i) + ": " + why;
            return std::nullopt;
        };
        // Must come before begin() is read: an empty object has no first key, and with two keys it
        // would be unclear which one names the step.
        if (!st.is_object() || st.size() != 1) return bad("a step is an object with exactly one key");
        const std::string key = st.begin().key();
        const json& v = st.begin().value();
        ScriptStep s;
        s.index = i;
        using K = ScriptStep::Kind;
        if (key == "wait" || key == "skip") {
            s.kind = key == "wait" ? K::Wait : K::Skip;
            if (!seconds(v, s.seconds)) return bad("\"" + key + "\" needs seconds of 0 or more");
        } else if (key == "pointerDown" || key == "pointerMove" || key == "pointerUp") {
            s.kind = key == "pointerDown" ? K::PointerDown : key == "pointerMove" ? K::PointerMove : K::PointerUp;
            if (!point(v, s.x, s.y)) return bad("\"" + key + "\" needs [x, y] on the 1080 x 1920 screen");
        } else if (key == "drag") {
            s.kind = K::Drag;
            // The three keys are checked first because operator[] on a const JSON object must not
            // be given a missing key.
            if (!v.is_object() || !v.contains("from") || !v.contains("to") || !v.contains("seconds"))
                return bad("\"drag\" needs {\"from\": [x, y], \"to\": [x, y], \"seconds\": s}");
            if (!point(v["from"], s.x, s.y) || !point(v["to"], s.toX, s.toY)) return bad("\"drag\" points are [x, y] on the 1080 x 1920 screen");
            if (!seconds(v["seconds"], s.seconds)) return bad("\"drag\" needs seconds of 0 or more");
            // A misspelled or extra key is an error rather than silently ignored.
            for (auto it = v.begin(); it != v.end(); ++it)
                if (it.key() != "from" && it.key() != "to" && it.key() != "seconds")
                    return bad("\"drag\" has an unknown key \"" + it.key() + "\"");
        } else if (key == "click") {
            s.kind = K::Click;
            if (!v.is_string() || v.get<std::string>().empty()) return bad("\"click\" needs the path of a UI object");
            s.text = v.get<std::string>();
        } else if (key == "advanceClock") {
            s.kind = K::AdvanceClock;
            // Negative values are allowed here, unlike in wait and skip. The limit is 100 times
            // theirs, 3,162,240,000 seconds either way.
            if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > kMaxSeconds * 100)
                return bad("\"advanceClock\" needs seconds");
            s.seconds = v.get<double>();
        } else if (key == "focus" || key == "pause") {
            s.kind = key == "focus" ? K::Focus : K::Pause;
            if (!v.is_boolean()) return bad("\"" + key + "\" needs true or false");
            s.flag = v.get<bool>();
        } else if (key == "quit") {
            s.kind = K::Quit;
            // false is refused, since a quit that doesn't quit would have no meaning.
            if (!v.is_boolean() || !v.get<bool>()) return bad("\"quit\" needs true");
        } else if (key == "dump") {
            s.kind = K::Dump;
            // An empty label is accepted, while click and screenshot insist on some text.
            if (!v.is_string()) return bad("\"dump\" needs a label");
            s.text = v.get<std::string>();
        } else if (key == "screenshot") {
            s.kind = K::Screenshot;
            if (!v.is_string() || v.get<std::string>().empty()) return bad("\"screenshot\" needs a file name");
            s.text = v.get<std::string>();
        } else if (key == "scroll") {
            s.kind = K::Scroll;
            // The notches travel in the seconds field, sign included, so a reader of a scroll step
            // must not take that value for a time.
            if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > 1000)
                return bad("\"scroll\" needs wheel notches (positive zooms in)");
            s.seconds = v.get<double>();
        } else if (key == "key" || key == "keyDown" || key == "keyUp") {
            s.kind = key == "key" ? K::Key : key == "keyDown" ? K::KeyDown : K::KeyUp;
            // k only receives the lookup's result; the step keeps the name as text, to be looked
            // up again when it is needed.
            engine::GameKey k{};
            if (!v.is_string() || !engine::gameKeyFromName(v.get<std::string>(), k))
                return bad("\"" + key + "\" needs a key name (" + engine::gameKeyNames() + ")");
            s.text = v.get<std::string>();
        } else if (key == "press") {
            // A keyboard key by its own name ("W", "Space", "Return"), through the player's key map.
            s.kind = K::Press;
            // Only the length is checked, 1 to 32 bytes, so a name that matches no key passes
            // here.
            if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().size() > 32)
                return bad("\"press\" needs a keyboard key's name (\"W\", \"Space\", \"Return\", \"Escape\")");
            s.text = v.get<std::string>();
        } else {
            return bad("unknown step \"" + key + "\"");
        }
        script.steps.push_back(std::move(s));
    }
    return script;
}

std::optional<Script> Script::load(const std::string& file, std::string& error) {
    std::string text;
    if (std::string why = engine::JsonReader::readFile(file, text); !why.empty()) {
        error = file + ": " + why;
        return std::nullopt;
    }
    return parse(text, file, error);
}

// The kind's number is the index into names, so the list must keep the order of ScriptStep::Kind
// and grow with it; a kind beyond its end would read outside the array. A click at index 3 gives
// "step 3 (click)".
std::string Script::describe(const ScriptStep& s) {
    static const char* names[] = {"wait", "pointerDown", "pointerMove", "pointerUp", "drag", "click",
                                  "advanceClock", "focus", "pause", "quit", "dump", "screenshot", "scroll",
                                  "key", "keyDown", "keyUp", "skip", "press"};
    return "step " + std::to_string(s.index) + " (" + names[static_cast<int>(s.kind)] + ")";
}
