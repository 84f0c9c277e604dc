#include "app/Application.h"

#include <unistd.h>

#include "app/AppInfo.h"
#include "app/Language.h"
#include "app/Registration.h"
#include "app/SnapshotSources.h"
#include "engine/services/Services.h"
#include "engine/core/Clock.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/content/Content.h"
#include "engine/content/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/core/CollisionLayers.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"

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

    m_world = std::make_unique<engine::World>();
    // Headless runs are reproducible: a fixed seed and a clock that moves with
    // simulated frames. --clock gives the same clock to a windowed run.
    m_world->random().setSeed(m_options.seed ? *m_options.seed : (m_options.headless ? 1 : static_cast<uint64_t>(::getpid()) * 2654435761u ^ static_cast<uint64_t>(engine::SystemClock().now().milliseconds())));
    if (m_options.headless || m_options.clock) {
        engine::DateTime start = engine::SystemClock().now();
        if (m_options.clock) {
            if (auto t = engine::DateTime::parse(*m_options.clock)) start = *t;
        }
        auto clock = std::make_unique<engine::ManualClock>(start);
        m_manualClock = clock.get();
        m_world->setClock(std::move(clock));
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
    if (std::string fontProblem; !setUpFonts(*m_world, m_contentDir.string(), fontProblem))
        engine::Log::warning(fontProblem + "; texts keep their sizes");
    // Missing or broken sounds are logged and the game plays on silent.
    std::string soundError;
    auto& bank = m_world->system<engine::AudioSystem>().bank();
    if (!bank.loadFile(m_contentDir / "sounds.json", soundError)) engine::Log::error(soundError);
    // Every clip is made now, once: made at its first play it would stall
    // that frame (a hitch on the desktop the first time a gun fires).
    bank.synthesizeAll();
    auto& scenes = m_world->system<engine::SceneManager>();
    scenes.setFirstScene(kStartScene);
    scenes.setWaitForParsing(m_options.headless);
    if (!scenes.loadSceneNow(scene)) {
        error = "scene \"" + scene + "\" cannot be loaded from " + (m_contentDir / "scenes").string() +
                " (see the log for the file and the problem)";
        return false;
    }
    return true;
}

void Application::step(double dt) {
    if (m_manualClock) m_manualClock->advance(dt);
    m_world->step(dt);
}
