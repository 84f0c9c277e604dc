/*
 * Keeps a session as one ordered list of entries and turns it into JSON and back. The recording
 * methods append through push, which enforces the size limit; texts and extra objects sit in side
 * lists that entries refer to by index. toJson folds runs of frames into short forms, and save
 * writes the result through a temporary file. fromJson checks the entries and feeds them to the
 * same recording methods, so a loaded recording is built the way a live one is. refusal then tells
 * whether its version and content match the game's.
 */
#include "app/Recording.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/content/JsonReader.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// Compared with ==, so a frame counts as a sixtieth only when its dt is this very double. The
// loader passes the same constant, so a count survives loading and saving unchanged.
constexpr double kSixtieth = 1.0 / 60.0;

// Ties an event kind to its name in the file and to the numbers that follow it. toJson and
// fromJson share these rows, so writing and reading agree. Scroll has neither flag yet carries one
// number, which both handle by its kind.
struct InputName {
    engine::InputEvent::Kind kind;
    const char* name;
    bool hasId, hasPoint;
};
// A kind passed to input() needs a row here, as toJson takes the name straight from the row it
// finds. The names belong to the file format: rename one and fromJson refuses files that hold the
// old one. A screen size travels as a point, one side in x and the other in y.
constexpr InputName kInputNames[] = {
    {engine::InputEvent::Kind::PointerDown, "down", false, true},
    {engine::InputEvent::Kind::PointerMove, "move", false, true},
    {engine::InputEvent::Kind::PointerUp, "up", false, true},
    {engine::InputEvent::Kind::TouchBegan, "tdown", true, true},
    {engine::InputEvent::Kind::TouchMoved, "tmove", true, true},
    {engine::InputEvent::Kind::TouchEnded, "tup", true, true},
    {engine::InputEvent::Kind::Scroll, "scroll", false, false},
    {engine::InputEvent::Kind::ReleaseAll, "release", false, false},
    {engine::InputEvent::Kind::ScreenSize, "screen", false, true},
};

const InputName* inputName(engine::InputEvent::Kind k) {
    for (const auto& n : kInputNames)
        if (n.kind == k) return &n;
    return nullptr;
}

// Positions are floats: written in the fewest digits that read back as the
// same float (the double's own digits are twice as long).
std::string floatText(double v) {
    // The float nearest 0.1 is 0.10000000149011612 as a double, yet "0.1" reads back as the same
    // float. A v that is not exactly a float fails the last test below and keeps the double's
    // digits, so the short form never changes a value.
    const float f = static_cast<float>(v);
    const std::string t = engine::floatText(f);
    // Read back as a double, then as a float, as the loader does: the same float or the long form.
    double back = 0;
    if (!engine::parseDouble(t, back) || static_cast<float>(back) != f || static_cast<double>(f) != v) return json(v).dump();
    return t;
}

// Shortens numbers only in entries named in kInputNames, whose positions are floats; dt and clock
// values are dumped as doubles. Bytes that are not valid UTF-8 are replaced, where a default dump
// would throw.
std::string entryText(const json& e) {
    if (!e.is_array() || e.empty() || !e[0].is_string()) return e.dump(-1, ' ', false, json::error_handler_t::replace);
    const std::string op = e[0].get<std::string>();
    const bool positions = std::any_of(std::begin(kInputNames), std::end(kInputNames),
                                       [&](const InputName& n) { return op == n.name; });
    if (!positions) return e.dump(-1, ' ', false, json::error_handler_t::replace);
    std::string t = "[" + e[0].dump();
    for (size_t k = 1; k < e.size(); ++k) t += "," + (e[k].is_number_float() ? floatText(e[k].get<double>()) : e[k].dump());
    return t + "]";
}

} // namespace

// ---- recording --------------------------------------------------------------

void Recording::push(const Entry& e) {
    if (m_full) return;
    // The entry that finds the list full is dropped, and m_full makes later ones go the same way,
    // so what is kept is an unbroken beginning of the session. The flag also limits the warning to
    // one.
    if (m_entries.size() >= kMaxEntries) {
        m_full = true;
        engine::Log::warning("recording: the session's recording is full; it ends here");
        return;
    }
    m_entries.push_back(e);
}

uint32_t Recording::addText(const std::string& s) {
    m_texts.push_back(s);
    return static_cast<uint32_t>(m_texts.size() - 1);
}

// The totals are summed here while loading too: fromJson ignores the file's "frames" and "seconds"
// and calls this for each frame instead.
void Recording::frame(double dt) {
    if (m_full) return;
    push({Op::Frame, {}, false, 0, 0, 0, dt});
    ++m_frames;
    m_seconds += dt;
}

void Recording::input(const engine::InputEvent& e) {
    Entry en{Op::Input, e.kind, false, e.id, e.position.x, e.position.y};
    push(en);
}

void Recording::click(const std::string& path, bool clicked) {
    // Clicks and binds are left out while m_holding is set; frames, input and clock steps are
    // still kept. The test stands before addText, so a click dropped here leaves no text behind.
    if (m_full || m_holding) return;
    Entry e{Op::Click, {}, clicked};
    e.text = addText(path);
    push(e);
}

void Recording::bind(const std::string& key) {
    if (m_full || m_holding) return;
    Entry e{Op::Bind};
    e.text = addText(key);
    push(e);
}

void Recording::clock(double seconds) {
    Entry e{Op::Clock};
    e.value = seconds;
    push(e);
}

void Recording::snapshot(const std::string& label, const json& extra) {
    if (m_full) return;
    Entry e{Op::Snapshot};
    e.text = addText(label);
    // In a snapshot, id is the index of its extra object. 0 is a valid index, so -1 stands for
    // none.
    e.id = -1;
    if (!extra.is_null()) {
        m_extras.push_back(extra);
        e.id = static_cast<int32_t>(m_extras.size() - 1);
    }
    push(e);
}

// Walks back from the newest entry to the last snapshot and points it at a new extra. An extra it
// had before stays in m_extras, which keeps the other indices valid. Without a snapshot nothing
// happens.
void Recording::setLastSnapshotExtra(const json& extra) {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (it->op == Op::Snapshot) {
            m_extras.push_back(extra);
            it->id = static_cast<int32_t>(m_extras.size() - 1);
            return;
        }
}

void Recording::end(const std::string& result, const std::string& error) {
    m_result = result;
    m_error = error;
}

// ---- writing ----------------------------------------------------------------

json Recording::toJson() const {
    // The ordered JSON type keeps keys in the order they are set, so the header comes first in the
    // file and the long input list near its end.
    json j = json::object();
    j[kFormatKey] = kFormat;
    j["game"] = header.game;
    j["content"] = header.content;
    j["seed"] = header.seed;
    j["clock"] = header.clock;
    j["scene"] = header.scene;
    j["ads"] = header.ads;
    j["headless"] = header.headless;
    j["frames"] = m_frames;
    j["seconds"] = std::round(m_seconds * 1000.0) / 1000.0;
    j["save"] = header.save;
    j["files"] = header.files;
    json in = json::array();
    // Frames of 1/60 s are counted; others list their dt (a window's measured ones).
    long long sixtieths = 0;
    json dts;
    // At most one of the two runs is open, because each sort of frame closes the other first; the
    // order of these two lines therefore does not matter. dts is set back to null since a
    // moved-from value alone should not be relied on to mark the run closed.
    auto flush = [&] {
        if (sixtieths) in.push_back(sixtieths), sixtieths = 0;
        if (!dts.is_null()) in.push_back(std::move(dts)), dts = nullptr;
    };
    for (const Entry& e : m_entries) {
        if (e.op == Op::Frame) {
            // Three frames of 1/60 s, then 0.02 and 0.021, then a click give 3, ["dt",0.02,0.021]
            // and the click's entry: the first odd frame closes the count, and the click closes
            // the dt list.
            if (e.value == kSixtieth) {
                if (!dts.is_null()) flush();
                ++sixtieths;
            } else {
                if (sixtieths) flush();
                if (dts.is_null()) dts = json::array({"dt"});
                dts.push_back(e.value);
            }
            continue;
        }
        // Frames gathered so far must go out before this entry, or a replay would meet the event
        // too early.
        flush();
        switch (e.op) {
        case Op::Frame: break;
        case Op::Input: {
            const InputName* n = inputName(e.kind);
            json a = json::array({n->name});
            if (n->hasId) a.push_back(e.id);
            if (n->hasPoint) a.push_back(e.x), a.push_back(e.y);
            else if (e.kind == engine::InputEvent::Kind::Scroll) a.push_back(e.x);
            in.push_back(std::move(a));
            break;
        }
        case Op::Focus: in.push_back({"focus", e.flag}); break;
        case Op::Pause: in.push_back({"pause", e.flag}); break;
        // An entry without arguments is still a list of one, since fromJson refuses a bare text.
        case Op::Quit: in.push_back(json::array({"quit"})); break;
        case Op::Click:
            if (e.flag) in.push_back({"click", m_texts[e.text]});
            else in.push_back({"click", m_texts[e.text], false});
            break;
        case Op::Clock: in.push_back({"clock", e.value}); break;
        case Op::Sound: in.push_back(json::array({"sound"})); break;
        case Op::Snapshot:
            if (e.id >= 0) in.push_back({"snap", m_texts[e.text], m_extras[static_cast<size_t>(e.id)]});
            else in.push_back({"snap", m_texts[e.text]});
            break;
        case Op::Reset: in.push_back(json::array({"reset"})); break;
        case Op::Poses: in.push_back({"poses", e.flag}); break;
        case Op::Hold: in.push_back({"hold", e.flag}); break;
        case Op::Bind: in.push_back({"bind", m_texts[e.text]}); break;
        }
    }
    flush();
    j["input"] = std::move(in);
    j["end"] = m_error.empty() ? json{{"result", m_result}} : json{{"result", m_result}, {"error", m_error}};
    return j;
}

bool Recording::save(const fs::path& file, std::string& error) const {
    // One event a line keeps the file small and still readable in a diff.
    const json j = toJson();
    std::ostringstream out;
    out << "{";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        out << (first ? "\n " : ",\n ") << json(it.key()).dump() << ": ";
        first = false;
        if (it.key() == "input") {
            out << "[";
            for (size_t i = 0; i < it->size(); ++i) out << (i ? ",\n  " : "\n  ") << entryText((*it)[i]);
            out << "\n ]";
        } else {
            out << it->dump(-1, ' ', false, json::error_handler_t::replace);
        }
    }
    out << "\n}\n";
    const std::string text = out.str();
    // Written beside the target and then renamed over it, so a failed write leaves an earlier
    // recording of that name as it was. The same folder is used because a rename cannot cross file
    // systems.
    const fs::path tmp = fs::path(file.string() + ".tmp");
    {
        // The flush is part of the test, as a full disk may show only when buffered bytes go out.
        // The end of the block closes the file before the rename.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f || !(f << text) || !f.flush()) {
            std::error_code ec;
            fs::remove(tmp, ec);
            error = file.string() + ": the recording cannot be written";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        error = file.string() + ": the recording cannot be written";
        return false;
    }
    return true;
}

// ---- reading ----------------------------------------------------------------

std::optional<Recording> Recording::load(const fs::path& file, std::string& error) {
    engine::ContentProblems problems;
    engine::JsonReader reader(file.string(), problems);
    json j;
    if (!reader.parseFile(file.string(), j)) {
        error = problems.empty() ? file.string() + ": cannot be read" : problems.front().text();
        return std::nullopt;
    }
    return fromJson(j, file.string(), error);
}

std::optional<Recording> Recording::fromJson(const json& j, const std::string& file, std::string& error) {
    auto bad = [&](const std::string& where, const std::string& what) {
        error = file + ": " + where + ": " + what;
        return std::nullopt;
    };
    if (!j.is_object() || !j.contains(kFormatKey)) return bad("/", "not a recording of this game");
    if (!j[kFormatKey].is_number_integer() || j[kFormatKey].get<int>() != kFormat)
        return bad("/" + std::string(kFormatKey), "recording format " + j[kFormatKey].dump() + " (this game reads " +
                                                      std::to_string(kFormat) + ")");
    Recording r;
    auto text = [&](const char* key, std::string& out) {
        if (!j.contains(key) || !j[key].is_string()) return false;
        out = j[key].get<std::string>();
        return true;
    };
    for (auto [key, out] : {std::pair{"game", &r.header.game}, {"content", &r.header.content},
                            {"clock", &r.header.clock}, {"scene", &r.header.scene}, {"ads", &r.header.ads}})
        if (!text(key, *out)) return bad(std::string("/") + key, "missing or not a text");
    // The JSON library reads a whole number without a sign as unsigned, so -1 and 1.0 are refused
    // while the full uint64_t range fits.
    if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return bad("/seed", "missing or not a whole number");
    r.header.seed = j["seed"].get<uint64_t>();
    if (!j.contains("headless") || !j["headless"].is_boolean()) return bad("/headless", "missing or not true or false");
    r.header.headless = j["headless"].get<bool>();
    if (r.header.ads != "complete" && r.header.ads != "cancel" && r.header.ads != "interactive")
        return bad("/ads", "'" + r.header.ads + "' is not complete, cancel or interactive");
    if (!j.contains("save") || !j["save"].is_object()) return bad("/save", "missing or not an object");
    for (auto it = j["save"].begin(); it != j["save"].end(); ++it) {
        const json& row = *it;
        const std::string at = engine::JsonReader::at("/save", it.key());
        if (!row.is_object() || !row.contains("type") || !row.contains("value") || !row["type"].is_string())
            return bad(at, "a row is {\"type\": ..., \"value\": ...}");
        const std::string type = row["type"].get<std::string>();
        const json& v = row["value"];
        // A float row also takes a whole number such as 3, while an int row refuses 3.5.
        const bool ok = (type == "int" && v.is_number_integer()) || (type == "float" && v.is_number()) ||
                        (type == "text" && v.is_string());
        if (!ok) return bad(at, "a " + type + " row holds " + v.dump());
    }
    r.header.save = j["save"];
    if (j.contains("files")) {
        if (!j["files"].is_object()) return bad("/files", "not an object");
        for (auto it = j["files"].begin(); it != j["files"].end(); ++it) {
            // Only plain names of the data folder: a recording cannot write elsewhere.
            const std::string& name = it.key();
            // rfind from position 0 is a starts-with test, so progress.db-journal is refused as
            // well as progress.db.
            if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
                name == "." || name == ".." || name.rfind("progress.db", 0) == 0 || !it->is_string())
                return bad(engine::JsonReader::at("/files", name), "not a data file this game keeps");
        }
        r.header.files = j["files"];
    }
    if (!j.contains("input") || !j["input"].is_array()) return bad("/input", "missing or not a list");
    const json& in = j["input"];
    auto finite = [](const json& v) { return v.is_number() && std::isfinite(v.get<double>()); };
    for (size_t i = 0; i < in.size(); ++i) {
        const json& e = in[i];
        const std::string at = engine::JsonReader::at("/input", i);
        if (e.is_number_unsigned()) {
            const uint64_t n = e.get<uint64_t>();
            // Limiting n by itself first keeps the sum in the next check from wrapping round. Each
            // frame becomes an entry of its own, so the single number 600 takes 600 places of
            // kMaxEntries.
            if (n == 0 || n > kMaxEntries) return bad(at, "a frame count from 1 to " + std::to_string(kMaxEntries));
            if (r.m_entries.size() + n > kMaxEntries) return bad(at, "more frames than a recording holds");
            for (uint64_t k = 0; k < n; ++k) r.frame(kSixtieth);
            continue;
        }
        if (!e.is_array() || e.empty() || !e[0].is_string())
            return bad(at, "an entry is a frame count or a list that starts with its name");
        const std::string op = e[0].get<std::string>();
        // n leaves out the name in e[0], so ["focus",true] has one argument. The size must be
        // tested before e[k] is read, because indexing a const list past its end is undefined in
        // this library.
        auto args = [&](size_t n) { return e.size() == n + 1; };
        auto num = [&](size_t k) { return e[k].get<double>(); };
        if (op == "dt") {
            if (e.size() < 2) return bad(at, "\"dt\" lists one frame time or more");
            for (size_t k = 1; k < e.size(); ++k) {
                if (!finite(e[k]) || num(k) < 0 || num(k) > 10)
                    return bad(engine::JsonReader::at(at, k), "a frame time from 0 to 10 seconds");
                r.frame(num(k));
            }
        } else if (const auto* n = std::find_if(std::begin(kInputNames), std::end(kInputNames),
                                                [&](const InputName& x) { return op == x.name; });
                   n != std::end(kInputNames)) {
            // That makes 2 numbers for down, 3 for tdown, 1 for scroll and 0 for release.
            const size_t want = (n->hasId ? 1 : 0) + (n->hasPoint ? 2 : 0) + (n->kind == engine::InputEvent::Kind::Scroll);
            if (!args(want)) return bad(at, "\"" + op + "\" takes " + std::to_string(want) + " numbers");
            // Whole numbers up to 1e7 are still exact once cast to float below.
            for (size_t k = 1; k <= want; ++k)
                if (!finite(e[k]) || std::abs(num(k)) > 1e7) return bad(engine::JsonReader::at(at, k), "not a usable number");
            engine::InputEvent ev;
            ev.kind = n->kind;
            // k steps past the id when there is one: the point is at 1 and 2 for down, at 2 and 3
            // for tdown.
            size_t k = 1;
            if (n->hasId) {
                if (!e[k].is_number_integer() || num(k) < 0 || num(k) > 1000)
                    return bad(engine::JsonReader::at(at, k), "a finger id from 0 to 1000");
                ev.id = e[k++].get<int>();
            } else if (n->hasPoint) {
                ev.id = -1; // the mouse
            }
            if (n->hasPoint) {
                ev.position = engine::Vec2(static_cast<float>(num(k)), static_cast<float>(num(k + 1)));
                if (n->kind == engine::InputEvent::Kind::ScreenSize &&
                    (ev.position.x < 1 || ev.position.y < 1 || ev.position.x > 16384 || ev.position.y > 16384))
                    return bad(at, "a screen size from 1 to 16384 pixels a side");
            } else if (n->kind == engine::InputEvent::Kind::Scroll) {
                ev.position = engine::Vec2(static_cast<float>(num(1)), 0.0f);
            }
            r.input(ev);
        } else if (op == "focus" || op == "pause" || op == "poses" || op == "hold") {
            if (!args(1) || !e[1].is_boolean()) return bad(at, "\"" + op + "\" takes true or false");
            if (op == "focus") r.focus(e[1].get<bool>());
            else if (op == "hold") r.hold(e[1].get<bool>());
            else if (op == "pause") r.pause(e[1].get<bool>());
            else r.poses(e[1].get<bool>());
        } else if (op == "quit" || op == "sound" || op == "reset") {
            if (!args(0)) return bad(at, "\"" + op + "\" takes nothing");
            if (op == "quit") r.quit();
            else if (op == "sound") r.sound();
            else r.reset();
        } else if (op == "click") {
            if ((!args(1) && !args(2)) || !e[1].is_string() || (args(2) && !e[2].is_boolean()))
                return bad(at, "\"click\" takes a path (and false when it did not click)");
            // With one argument the left side is already true, so a missing e[2] is not read; a
            // click without its flag counts as one that worked.
            r.click(e[1].get<std::string>(), args(1) || e[2].get<bool>());
        } else if (op == "bind") {
            if (!args(1) || !e[1].is_string() || e[1].get<std::string>().size() > 64)
                return bad(at, "\"bind\" takes the name of the key pressed (\"\" for none)");
            r.bind(e[1].get<std::string>());
        } else if (op == "clock") {
            if (!args(1) || !finite(e[1]) || num(1) < 0 || num(1) > 3.2e7)
                return bad(at, "\"clock\" takes the seconds the clock moved on (0 to a year)");
            r.clock(num(1));
        } else if (op == "snap") {
            if ((!args(1) && !args(2)) || !e[1].is_string() || (args(2) && !e[2].is_object()))
                return bad(at, "\"snap\" takes a label (and an object of extra fields)");
            // Null means no extra fields; an empty object is not null and is kept as an extra.
            r.snapshot(e[1].get<std::string>(), args(2) ? e[2] : json(nullptr));
        } else {
            return bad(at, "unknown entry \"" + op + "\"");
        }
    }
    // The end may be missing, but one that is there must say ok or error; its error text may be
    // left out and then reads as empty.
    if (j.contains("end")) {
        const json& end = j["end"];
        if (!end.is_object() || !end.contains("result") || !end["result"].is_string() ||
            (end["result"] != "ok" && end["result"] != "error") || (end.contains("error") && !end["error"].is_string()))
            return bad("/end", "{\"result\": \"ok\" or \"error\", \"error\": text}");
        r.end(end["result"].get<std::string>(), end.value("error", std::string()));
    }
    return r;
}

std::string Recording::refusal(const std::string& gameVersion, const std::string& hash) const {
    // Both tests ask for exact equality. The version goes first, so a recording that differs in
    // both names only the version; an empty text means no refusal.
    if (header.game != gameVersion)
        return "it was recorded with version " + header.game + " of the game, and this is " + gameVersion;
    if (header.content != hash)
        return "it was recorded with other content (" + header.content + ", and this game's is " + hash + ")";
    return {};
}

// The result depends on relative names and bytes, not on where the folder lies or when its files
// changed. Changing what is mixed, or in which order, gives the same folder another hash.
std::string contentHash(const fs::path& dir) {
    // FNV-1a over every file's relative name and bytes, in name order.
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no fixed order; unsorted, the same files could give different
    // hashes.
    std::sort(files.begin(), files.end());
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const char* p, size_t n) {
        // The cast matters: plain char may be signed, and a byte above 127 would then also flip
        // the high bits of h.
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    };
    std::vector<char> buf(1 << 16);
    for (const fs::path& f : files) {
        const std::string rel = fs::relative(f, dir, ec).generic_string();
        mix(rel.data(), rel.size() + 1); // with its NUL: names and bytes cannot run together
        std::ifstream in(f, std::ios::binary);
        while (in) {
            // The last read usually comes up short and ends the loop, so gcount tells how many
            // bytes are new: a file of 70000 bytes mixes 65536 and then 4464.
            in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
            mix(buf.data(), static_cast<size_t>(in.gcount()));
        }
        const char sep = '\n';
        mix(&sep, 1);
    }
    char out[32];
    // Padding gives 16 digits even for a small h; with the prefix of 8 and the NUL that is 25 of
    // the 32 bytes.
    std::snprintf(out, sizeof out, "fnv1a64:%016llx", static_cast<unsigned long long>(h));
    return out;
}
