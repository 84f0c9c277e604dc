#include "app/Application.h"

#include <unistd.h>

#include "app/AppInfo.h"
#include "app/Language.h"
#include "app/Registration.h"
#include "app/Snapshot.h"
#include "app/SnapshotSources.h"
#include "game/core/infoPalette.h"
#include "engine/services/Services.h"
#include "engine/core/Clock.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/content/Content.h"
#include "engine/content/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/core/Accessibility.h"
#include "game/core/CollisionLayers.h"
#include "engine/core/Log.h"
#include "engine/core/OwnedFile.h"
#include "engine/content/JsonReader.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "engine/input/Input.h"
#include "engine/ui/KeyMap.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Screen.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

fs::path Application::defaultContentDir() {
    if (const char* env = std::getenv("BANNERROAD_CONTENT"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Beside the program, then the prefix's share folder (bin/ or games/
        // and share/ are siblings), then the link a build tree keeps at its
        // root to the source content (programs sit one folder below it).
        const fs::path dir = exe.parent_path();
        for (const fs::path& candidate : {dir / "content", dir / "../share/bannerroad/content", dir / "../source-content"})
            if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec);
        return (dir / "../share/bannerroad/content").lexically_normal(); // named in the error when missing
    }
#ifdef BR_SOURCE_CONTENT_DIR
    return BR_SOURCE_CONTENT_DIR;
#else
    return "content";
#endif
}

Application::Application(Options options) : m_options(std::move(options)) {
    engine::Log::setEcho(m_options.verbose);
    registerAllComponents();
    resetGameStatics(); // a second Application in one process starts as the first did

    m_dataDir = AppInfo::dataFolder(m_options.dataDir ? std::optional<fs::path>(*m_options.dataDir) : std::nullopt);
    m_contentDir = m_options.contentDir.empty() ? defaultContentDir() : fs::path(m_options.contentDir);
    m_store = engine::KeyValueStore::open(engine::DataFolder::storeFile(m_dataDir));
    engine::Prefs::use(m_store.get());
    if (m_options.traceSaves) {
        std::string error;
        if (!m_saveTrace.attach(*m_store, *m_options.traceSaves, error)) engine::Log::error(error);
    }

    // A window always records (its last sessions are kept); headless runs
    // record with --record, and scripts so that a failure names its replay.
    if (!m_options.replay && (m_options.record || !m_options.headless || m_options.script)) {
        m_recording = std::make_unique<Recording>();
        m_recording->header.save = storeRows(*m_store);
        // The reminders waiting at the start decide what is delivered.
        // Read as the service reads it (a regular file, bounded): the service says what is wrong with it.
        std::string text, ignored;
        if (engine::OwnedFile::read(m_dataDir / "notifications.json", text, engine::JsonReader::kMaxBytes, ignored) ==
            engine::OwnedFile::Read::Done)
            m_recording->header.files["notifications.json"] = std::move(text);
    }

    m_world = std::make_unique<engine::World>();
    // Headless runs are reproducible: a fixed seed and a clock that moves with
    // simulated frames. --clock gives the same clock to a windowed run.
    m_seed = m_options.seed ? *m_options.seed : (m_options.headless ? 1 : static_cast<uint64_t>(::getpid()) * 2654435761u ^ static_cast<uint64_t>(engine::SystemClock().now().milliseconds()));
    m_world->random().setSeed(m_seed);
    // A recorded window gets a manual clock too, kept up with the system's
    // (each catch-up is recorded), so its replay reads the same times.
    if (m_options.headless || m_options.clock || m_recording) {
        engine::DateTime start = engine::SystemClock().now();
        if (m_options.clock) {
            if (auto t = engine::DateTime::parse(*m_options.clock)) start = *t;
        }
        auto clock = std::make_unique<engine::ManualClock>(start);
        m_manualClock = clock.get();
        m_world->setClock(std::move(clock));
        m_followSystemClock = !m_options.headless && !m_options.clock;
    }
    if (m_recording) {
        Recording::Header& h = m_recording->header;
        h.game = AppInfo::version();
        h.seed = m_seed;
        h.clock = m_manualClock->now().toText();
        h.scene = m_options.scene;
        h.headless = m_options.headless;
        h.ads = m_options.adsMode() == Options::Ads::Complete ? "complete"
                : m_options.adsMode() == Options::Ads::Cancel ? "cancel" : "interactive";
    }

    engine::ServiceSettings services = AppInfo::serviceSettings();
    services.dataDir = m_dataDir;
    switch (m_options.adsMode()) {
    case Options::Ads::Complete: services.adOutcome = engine::AdOutcome::Complete; break;
    case Options::Ads::Cancel: services.adOutcome = engine::AdOutcome::Cancel; break;
    case Options::Ads::Interactive: services.adOutcome = engine::AdOutcome::Interactive; break;
    }
    // Only a player at a desktop gets a browser opened for them.
    services.launchUrls = !m_options.headless;
    m_world->provide(std::make_unique<engine::Services>(*m_world, services));
    installSnapshotSources();
}

Application::~Application() {
    // The world goes first: components may still write progress while they shut down.
    accessibility::changed.removeOwner(m_world.get());
    m_world.reset();
    engine::Prefs::use(nullptr);
    m_saveTrace.detach();
    m_store.reset();
}

bool Application::start(std::string& error) {
    const std::string scene = m_options.scene.empty() ? kStartScene : m_options.scene;
    error.clear();
    std::error_code ec;
    if (!fs::is_directory(m_contentDir, ec)) {
        error = m_contentDir.string() + ": the content folder does not exist";
        return false;
    }
    m_world->system<engine::Content>().setContentDir(m_contentDir.string());
    setCollisionLayers(m_world->system<engine::PhysicsSystem>());
    // Texts take their language as they wake, so the tables come before any scene.
    // Headless runs stay in English unless told, so their reports do not
    // depend on the machine's locale.
    if (!setUpLanguage(*m_world, m_contentDir.string(), m_options.lang, !m_options.headless, error)) return false;
    setUpTextSize(*m_world, m_options.textSize);
    if (std::string fontProblem; !setUpFonts(*m_world, m_contentDir.string(), fontProblem))
        engine::Log::warning(fontProblem + "; texts keep their sizes");
    // Missing or broken sounds are logged and the game plays on silent.
    std::string soundError;
    auto& bank = m_world->system<engine::AudioSystem>().bank();
    if (!bank.loadFile(m_contentDir / "sounds.json", soundError)) engine::Log::error(soundError);
    // Every clip is made now, once: made at its first play it would stall
    // that frame (a hitch on the desktop the first time a gun fires).
    bank.synthesizeAll();
    if (m_options.palette) infoPalette::forced = static_cast<int>(*m_options.palette);
    // The player's keys, before any key can arrive.
    accessibility::applyKeys(*m_world);
    auto& scenes = m_world->system<engine::SceneManager>();
    scenes.setFirstScene(kStartScene);
    scenes.setWaitForParsing(m_options.headless);
    if (!scenes.loadSceneNow(scene)) {
        error = "scene \"" + scene + "\" cannot be loaded from " + (m_contentDir / "scenes").string() +
                " (see the log for the file and the problem)";
        return false;
    }
    if (Recording* r = m_recording.get()) {
        // From here on everything fed to the world is recorded. The screen
        // the first scene was laid out on comes first.
        auto& input = m_world->system<engine::Input>();
        if (const auto* screen = m_world->findSystem<engine::Screen>(); screen && !m_options.headless)
            r->input({engine::InputEvent::Kind::ScreenSize, 0,
                      engine::Vec2(static_cast<float>(screen->width()), static_cast<float>(screen->height()))});
        input.setObserver([r](const engine::InputEvent& e) { r->input(e); });
        m_world->system<engine::UiSystem>().clickObserver = [r](const std::string& path, bool clicked) {
            r->click(path, clicked);
        };
        m_world->system<engine::KeyMap>().captureObserver = [r](const std::string& key) { r->bind(key); };
        m_world->setApplicationObserver([r](engine::World::ApplicationEvent e, bool on) {
            switch (e) {
            case engine::World::ApplicationEvent::Focus: r->focus(on); break;
            case engine::World::ApplicationEvent::Pause: r->pause(on); break;
            case engine::World::ApplicationEvent::Quit: r->quit(); break;
            }
        });
    }
    return true;
}

bool Application::advanceClock(double seconds) {
    if (!m_manualClock) return false;
    m_manualClock->advance(seconds);
    if (m_recording) m_recording->clock(seconds);
    return true;
}

void Application::step(double dt) {
    if (m_followSystemClock) {
        // Paused, minimised or stalled, the wall clock went on without frames.
        const double behind = static_cast<double>(engine::SystemClock().now().milliseconds() -
                                                  m_manualClock->now().milliseconds()) / 1000.0 - dt;
        if (behind > 0.25) advanceClock(std::round(behind * 1000.0) / 1000.0);
    }
    // A window's measured frame times are kept to the microsecond: the
    // recording writes the very dt that was stepped, in few digits (a
    // script's sixtieths stay exact).
    if (m_recording && !m_options.headless && dt != 1.0 / 60.0) dt = static_cast<double>(std::llround(dt * 1e6)) / 1e6;
    if (m_recording) m_recording->frame(dt);
    if (m_manualClock) m_manualClock->advance(dt);
    m_world->step(dt);
    if (m_recording && m_world->failureCount() > m_failuresSeen) {
        const bool first = m_failuresSeen == 0;
        m_failuresSeen = m_world->failureCount();
        // A player's window names the replay in the log; a headless run names
        // it in its report instead (a log line would differ from the replay's).
        if (first && !m_options.headless) {
            std::string error;
            const fs::path file = saveRecording("failed", error);
            if (file.empty()) engine::Log::error("recording: " + error);
            else engine::Log::error("a callback failed; to see it again: bannerroad --replay " + file.string());
        }
    }
}

fs::path Application::saveRecording(const std::string& prefix, std::string& error) {
    if (!m_recording) {
        error = "this run records nothing";
        return {};
    }
    if (m_recording->header.content.empty()) m_recording->header.content = contentHash(m_contentDir);
    fs::path file;
    const bool toOption = m_options.record && prefix != "saved";
    if (toOption) {
        file = *m_options.record;
    } else {
        std::error_code ec;
        fs::create_directories(replaysDir(), ec);
        // The time of the system (not the game's clock): names sort by when they were kept.
        std::string stamp = engine::SystemClock().now().toText();
        std::replace(stamp.begin(), stamp.end(), ' ', 'T');
        std::replace(stamp.begin(), stamp.end(), ':', '-');
        file = replaysDir() / (prefix + "-" + stamp + ".json");
    }
    if (!m_recording->save(file, error)) return {};
    if (!toOption) pruneRecordings(replaysDir(), prefix, kKeptRecordings);
    return file;
}

void pruneRecordings(const fs::path& dir, const std::string& prefix, int keep) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix + "-", 0) == 0 && it->path().extension() == ".json") files.push_back(it->path());
    }
    // The names carry the time, so name order is age order.
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i + static_cast<size_t>(keep) < files.size(); ++i) fs::remove(files[i], ec);
}
