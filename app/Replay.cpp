/*
 * Plays a recorded session again in a temporary data folder and builds its report anew.
 * ReplaySetup::prepare checks the recording, fills the folder and derives the options an
 * Application is then built on. ReplayPlayer walks the entries with one cursor, feeding what lies
 * before the next Frame entry and then stepping the world by that entry's dt. Snapshots met on the
 * way are added to the runner's report, which finish settles. beforeStart must run before
 * Application::start, and the player keeps references, so the application, recording and runner
 * have to outlive it.
 */
#include "app/Replay.h"

#include <cstdlib>
#include <iostream>
#include <unistd.h>

#include "app/AppInfo.h"
#include "app/Application.h"
#include "app/ScriptRunner.h"
#include "app/Snapshot.h"
#include "app/SoundSwitch.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/input/Input.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/KeyMap.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/content/Content.h"

#include <fstream>

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The folder name is empty when prepare failed before making one, and then there is nothing to
// remove. The error_code form keeps a failed removal from throwing out of a destructor.
ReplaySetup::~ReplaySetup() {
    if (m_dir.empty()) return;
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

// The caller must have set o.replay, which is dereferenced unchecked. The refusals come before the
// folder is made, so a refused recording leaves nothing on disk.
std::unique_ptr<ReplaySetup> ReplaySetup::prepare(const Options& o, std::string& error) {
    const std::string file = *o.replay;
    std::optional<Recording> rec = Recording::load(file, error);
    if (!rec) return nullptr;
    const fs::path content = o.contentDir.empty() ? Application::defaultContentDir() : fs::path(o.contentDir);
    if (const std::string why = rec->refusal(AppInfo::version(), contentHash(content)); !why.empty()) {
        if (!o.anyContent) {
            error = file + ": not played: " + why + " (a replay of it would be another run)";
            return nullptr;
        }
        // Said on standard error, not in the log: the report stays the run's own.
        std::cerr << "bannerroad: " << file << ": " << why << "; played anyway (--any-content)\n";
    }
    if (o.headless && rec->header.ads == "interactive") {
        error = file + ": not played headless: its adverts were answered in a window (replay it without --headless)";
        return nullptr;
    }
    std::unique_ptr<ReplaySetup> s(new ReplaySetup());
    // A folder of its own, made so that no other user can have prepared it.
    std::string tmpl = (fs::temp_directory_path() / "bannerroad-replay-XXXXXX").string();
    // mkdtemp replaces the six X's in the string itself, so tmpl holds the real folder name only
    // after it succeeds.
    if (!::mkdtemp(tmpl.data())) {
        error = "replay: no temporary folder can be made in " + fs::temp_directory_path().string();
        return nullptr;
    }
    // Stored before refill runs: if that fails, destroying s still removes the half-filled folder.
    s->m_dir = tmpl;
    s->m_recording = std::move(*rec);
    if (!s->refill(error)) return nullptr;
    Options& ro = s->m_options;
    ro.headless = o.headless;
    ro.dataDir = s->m_dir.string();
    ro.seed = s->m_recording.header.seed;
    ro.clock = s->m_recording.header.clock;
    ro.scene = s->m_recording.header.scene;
    // A value other than "complete" or "cancel" falls through to Interactive.
    ro.ads = s->m_recording.header.ads == "complete" ? Options::Ads::Complete
             : s->m_recording.header.ads == "cancel" ? Options::Ads::Cancel : Options::Ads::Interactive;
    ro.contentDir = o.contentDir;
    ro.report = o.report;
    ro.verbose = o.verbose;
    ro.replay = o.replay;
    ro.windowWidth = o.windowWidth;
    ro.windowHeight = o.windowHeight;
    ro.fullscreen = o.fullscreen;
    ro.font = o.font;
    ro.screenshot = o.screenshot;
    ro.exitAfter = o.exitAfter;
    return s;
}

// Empties the folder first, so state left by an earlier playing can't leak into the next one, then
// writes the store's rows and the other state files.
bool ReplaySetup::refill(std::string& error) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(m_dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        fs::remove_all(it->path(), ec);
    {
        // The inner block ends this use of the store before refill returns, ahead of the
        // Application that will play in the folder.
        auto store = engine::KeyValueStore::open(engine::DataFolder::storeFile(m_dir));
        for (auto it = m_recording.header.save.begin(); it != m_recording.header.save.end(); ++it) {
            const json& v = (*it)["value"];
            // The type decides the setter: a row of type "int" with value 5 goes through setInt,
            // and a type that is neither "int" nor "float" is stored as a string.
            const std::string type = (*it)["type"].get<std::string>();
            if (type == "int") store->setInt(it.key(), v.get<int32_t>());
            else if (type == "float") store->setFloat(it.key(), v.get<float>());
            else store->setString(it.key(), v.get<std::string>());
        }
        if (store->unsaved() > 0) {
            error = m_dir.string() + ": the recording's save cannot be written there";
            return false;
        }
    }
    for (auto it = m_recording.header.files.begin(); it != m_recording.header.files.end(); ++it) {
        std::ofstream out(m_dir / it.key(), std::ios::binary);
        // Small contents may sit in the stream's buffer after <<, so a full disk might show up
        // only at the flush; both results are checked.
        if (!(out << it->get<std::string>()) || !out.flush()) {
            error = (m_dir / it.key()).string() + ": cannot be written";
            return false;
        }
    }
    return true;
}

ReplayPlayer::ReplayPlayer(Application& app, const Recording& recording, ScriptRunner& runner)
    : m_app(app), m_recording(recording), m_runner(runner) {}

// Looks ahead from the cursor without moving it. With Input, Click and Frame 0.016 next, it
// returns 0.016 and the input and click are still to be fed.
double ReplayPlayer::nextDt() const {
    const auto& es = m_recording.entries();
    for (size_t i = m_at; i < es.size(); ++i)
        if (es[i].op == Recording::Op::Frame) return es[i].value;
    return 0;
}

// Applies one entry to the world. Only a click whose outcome differs from the recorded one returns
// false; the other kinds have no outcome to compare.
bool ReplayPlayer::feed(const Recording::Entry& e) {
    using Op = Recording::Op;
    engine::World& w = m_app.world();
    switch (e.op) {
    case Op::Frame: break;
    case Op::Input: w.system<engine::Input>().feed({e.kind, e.id, engine::Vec2(e.x, e.y)}); break;
    case Op::Focus: w.sendApplicationFocus(e.flag); break;
    case Op::Pause: w.sendApplicationPause(e.flag); break;
    case Op::Quit: w.sendApplicationQuit(); break;
    case Op::Click: {
        std::string why;
        const std::string& path = m_recording.text(e.text);
        const bool clicked = w.system<engine::UiSystem>().click(path, why);
        // Compared both ways: a click that was refused in the recording must be refused again, and
        // that counts as success here.
        if (clicked != e.flag) {
            // Another way than the recorded run: what follows would be another run.
            m_error = "the replay went another way after " + std::to_string(m_frames) + " frames: " + path +
                      (e.flag ? " was clicked in the recording, and now " + why : " was refused in the recording, and now it clicked");
            return false;
        }
        break;
    }
    case Op::Clock: m_app.advanceClock(e.value); break;
    case Op::Sound: soundSwitch::flip(w); break;
    case Op::Bind: w.system<engine::KeyMap>().capture(m_recording.text(e.text)); break;
    case Op::Snapshot: {
        json s = Snapshot::take(m_app, m_recording.text(e.text));
        // An id of -1 means no extra fields. Otherwise they are laid over the fresh snapshot,
        // replacing a field of the same name.
        if (e.id >= 0) {
            const json& extra = m_recording.extra(e.id);
            for (auto it = extra.begin(); it != extra.end(); ++it) s[it.key()] = *it;
        }
        m_runner.report()["snapshots"].push_back(std::move(s));
        break;
    }
    case Op::Reset: Snapshot::reset(m_app); break;
    case Op::Poses: engine::AnimatorSystem::of(w).setPosesDrawn(e.flag); break;
    case Op::Hold: hold(e.flag); break;
    }
    return true;
}

void ReplayPlayer::hold(bool on) {
    // The pause panel was part of the world while it showed: the replay shows it too.
    engine::World& w = m_app.world();
    // Ending a hold that has no live panel only clears the reference, so an unmatched end does no
    // harm.
    if (!on) {
        if (engine::GameObject* p = m_pausePanel.get()) {
            p->setActive(false);
            w.destroy(p);
        }
        m_pausePanel = {};
        return;
    }
    // A second start while the panel is alive keeps it, so two panels never stack up.
    if (m_pausePanel.get()) return;
    engine::GameObject* p = w.system<engine::Content>().instantiate(kPausePanel);
    // Without the prefab the replay goes on with no panel.
    if (!p) return;
    w.dontDestroyOnLoad(p);
    if (auto* canvas = p->getComponent<engine::Canvas>()) canvas->sortingOrder = kPauseSortingOrder;
    m_pausePanel = engine::Ref<engine::GameObject>(p);
    // No frame is stepped during a hold, so the panel is laid out here rather than left to the
    // next step.
    w.system<engine::UiSystem>().layout();
}

// Takes only the unbroken run of ScreenSize inputs at the front and moves the cursor past them, so
// stepFrame won't feed them again. A headless recording is left untouched.
void ReplayPlayer::beforeStart() {
    if (m_recording.header.headless) return;
    const auto& es = m_recording.entries();
    while (m_at < es.size() && es[m_at].op == Recording::Op::Input && es[m_at].kind == engine::InputEvent::Kind::ScreenSize)
        feed(es[m_at++]);
}

// For Input, Frame, Quit, the first call feeds the input, steps and returns true; the second feeds
// the quit and returns false. Entries after the last frame are therefore still played, though no
// frame follows them.
bool ReplayPlayer::stepFrame() {
    const auto& es = m_recording.entries();
    while (m_at < es.size() && m_error.empty()) {
        // The cursor moves on before the entry is fed, so an entry that fails is not tried again.
        const Recording::Entry& e = es[m_at++];
        if (e.op == Recording::Op::Frame) {
            m_app.step(e.value);
            ++m_frames;
            return true;
        }
        if (!feed(e)) return false;
    }
    return false;
}

// The order sets which message the report carries: a replay that diverged comes first, then
// failures the runner finds in this run, and last the error the recorded run ended with. A
// faithful replay of a failed run thus returns false too.
bool ReplayPlayer::finish() {
    while (stepFrame()) {
    }
    json& report = m_runner.report();
    if (!m_error.empty()) {
        report["result"] = "error";
        report["error"] = m_error;
        return false;
    }
    // Callbacks that failed again fail it as they did; a step that failed in
    // the recorded run (its click was refused here too) ends it with its message.
    if (!m_runner.checkFailures()) return false;
    if (m_recording.result() == "error") {
        report["result"] = "error";
        report["error"] = m_recording.endError();
        return false;
    }
    return true;
}

// Returns 2 when the recording can't be prepared, 1 when the start, the run or writing the report
// fails, and 0 otherwise.
int runReplayHeadless(const Options& options) {
    std::string error;
    std::unique_ptr<ReplaySetup> setup = ReplaySetup::prepare(options, error);
    if (!setup) {
        std::cerr << "bannerroad: " << error << "\n";
        return 2;
    }
    // Declared after setup and so destroyed before it: the data folder is removed only once the
    // application using it is gone.
    Application app(setup->options());
    // The script is empty because the entries drive the run; the runner serves for its report and
    // its check for failures.
    ScriptRunner runner(app, Script{});
    ReplayPlayer player(app, setup->recording(), runner);
    player.beforeStart();
    if (!app.start(error)) {
        // A failed start still gets a report with an empty snapshot list, so a reader of the
        // report finds the reason there as well.
        json report = {{"snapshots", json::array()}, {"result", "error"}, {"error", error}};
        std::string writeError;
        if (!writeReport(report, options.report.value_or(""), writeError)) std::cerr << "bannerroad: " << writeError << "\n";
        std::cerr << "bannerroad: " << error << "\n";
        return 1;
    }
    const bool ok = player.finish();
    std::string writeError;
    // Written before ok is looked at, so a failed replay leaves its report too.
    if (!writeReport(runner.report(), options.report.value_or(""), writeError)) {
        std::cerr << "bannerroad: " << writeError << "\n";
        return 1;
    }
    if (!ok) {
        std::cerr << "bannerroad: " << runner.report()["error"].get<std::string>() << "\n";
        return 1;
    }
    return 0;
}
