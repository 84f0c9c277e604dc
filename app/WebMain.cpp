#include "app/WebMain.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/AppInfo.h"
#include "app/Application.h"
#include "app/EngineBridge.h"
#include "app/Headless.h"
#include "app/RendererFonts.h"
#include "app/Replay.h"
#include "app/ScriptRunner.h"
#include "app/Snapshot.h"
#include "app/SoundSwitch.h"
#include "app/StatsOverlay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopAdPresenter.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/LetterboxFrame.h"
#include "engine/platform/LoopTurn.h"
#include "engine/platform/PauseControl.h"
#include "engine/platform/SdlMixerBackend.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/services/LocalUrlOpener.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSystem.h"

// The page's side of the seams (web/shell.js): saving the data folder to
// IndexedDB, telling the page what happened, opening links.
EM_JS(void, br_page_persist, (), { if (Module.bannerroadPersist) Module.bannerroadPersist(); });
EM_JS(void, br_page_event, (const char* name, const char* detail), {
    if (Module.bannerroadEvent) Module.bannerroadEvent(UTF8ToString(name), UTF8ToString(detail));
});

namespace {

// Links open in a new tab; what may be opened is the desktop's rule.
class WebUrlOpener : public engine::UrlOpener {
public:
    explicit WebUrlOpener(engine::ServiceJournal& journal) : m_rules(journal, false) {}
    bool open(const std::string& url) override {
        if (!m_rules.open(url)) return false;
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
        return true;
    }

    bool allowPage(const std::string& url) { return m_rules.allowPage(url); }

private:
    engine::LocalUrlOpener m_rules;
};

// A recording played in the page at its own speed (the page's replay=
// option): what the player saw, drawn as the page draws the game, for people
// debugging a report and for the frame-rate benchmark's real runs.
struct WebReplay {
    std::unique_ptr<ReplaySetup> setup;
    std::unique_ptr<ScriptRunner> runner;
    std::unique_ptr<ReplayPlayer> player;
    double owed = 0;   // wall time not yet played
    bool ended = false; // the page has been told
};

// Everything the page's frames need, alive from the first scene on: the
// browser calls back once a frame, long after main has returned.
struct WebGame {
    WebGame(const Options& o, std::unique_ptr<ReplaySetup> setup) : app(setup ? setup->options() : o) {
        if (setup) replay.setup = std::move(setup);
    }
    WebReplay replay;
    Application app;
    engine::Window window;
    engine::Renderer renderer;
    std::unique_ptr<engine::EventPump> events;
    std::unique_ptr<engine::PauseControl> pause;
    engine::LetterboxFrame frame;
    engine::FrameClock clock;
    engine::SdlMixerBackend* sound = nullptr;
    bool firstFrame = true;
    bool saved = false;       // the store committed since the last sync
    std::string lastText;     // what the page hooks hand back
    StatsOverlay stats{app.world()};
};

WebGame* g_game = nullptr;

void draw(WebGame& g) {
    engine::World& world = g.app.world();
    const engine::Letterbox& box = g.events->letterbox();
    g.frame.begin(box);
    const engine::RenderView view = engine::Renderer::mainCameraView(world, box.width, box.height);
    g.renderer.render(world, view, box.width, box.height);
    g.frame.end();
}

// The recorded frames that the wall time since the last call covers, a few
// at most a drawn frame; nothing while the page is hidden.
void replayTurn(WebGame& g, double dt) {
    WebReplay& r = g.replay;
    ReplayPlayer& player = *r.player;
    if (!player.atEnd()) {
        r.owed = std::min(r.owed + dt, 0.25);
        for (int n = 0; n < 64 && !player.atEnd() && r.owed >= player.nextDt(); ++n) {
            r.owed -= player.nextDt();
            player.stepFrame();
        }
    }
    if (player.atEnd() && !r.ended) {
        r.ended = true;
        if (!player.error().empty()) engine::Log::error("replay: " + player.error());
        br_page_event("replayEnded", player.error().c_str());
    }
}

void frameTurn(void*) {
    WebGame& g = *g_game;
    engine::World& world = g.app.world();
    const double dt = g.clock.tick();
    if (!g.events->pump() || (world.hasQuit() && !g.replay.player)) {
        emscripten_cancel_main_loop();
        br_page_event("quit", "");
        return;
    }
    double simSeconds = 0;
    auto step = [&](double t) {
        const double before = g.clock.sinceTick();
        if (g.replay.player) replayTurn(g, t);
        else g.app.step(t);
        simSeconds = g.clock.sinceTick() - before;
    };
    const engine::LoopTurn turn = engine::runLoopTurn(world, g.events->minimized(), *g.pause, step,
                                                      g.firstFrame ? 1.0 / 60.0 : dt);
    if (turn == engine::LoopTurn::Wait) return; // the browser stops calling while the page is hidden anyway
    g.firstFrame = false;
    const double drawStart = g.clock.sinceTick();
    draw(g);
    // Per-frame figures for the page (the frame's own time; the page adds
    // the time between frames it sees).
    const double spent = g.clock.sinceTick();
    if (g.stats.shown())
        g.stats.frame(dt, simSeconds, spent - drawStart, g.renderer.stats().drawCalls, g.renderer.stats().triangles);
    EM_ASM({ if (Module.bannerroadFrame) Module.bannerroadFrame($0); }, spent * 1000.0);
    if (g.saved) {
        g.saved = false;
        br_page_persist();
    }
}

int runInteractive(const Options& o) {
    std::string error;
    std::unique_ptr<ReplaySetup> setup;
    if (o.replay) {
        setup = ReplaySetup::prepare(o, error);
        if (!setup) {
            br_page_event("error", error.c_str());
            return 2;
        }
    }
    g_game = new WebGame(o, std::move(setup));
    WebGame& g = *g_game;
    engine::World& world = g.app.world();

    engine::Window::Options wo;
    wo.title = AppInfo::kTitle;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    if (!g.window.open(wo, error)) {
        br_page_event("error", error.c_str());
        return 1;
    }
    engine::Renderer::Options ro;
    ro.spritesFile = (g.app.contentDir() / "sprites.json").string();
    ro.fontFile = o.font.value_or(engine::Renderer::kDefaultFont);
    // The page packs only the fonts cut for the string tables (beside the
    // content), so every language draws with its own script's glyphs.
    if (std::string problem; !useInterfaceFonts(ro, g.app.contentDir().string(), o.font, problem))
        engine::Log::warning(problem);
    std::vector<std::string> warnings;
    if (!g.renderer.init(ro, error, warnings)) {
        br_page_event("error", ("renderer: " + error).c_str());
        return 1;
    }
    for (const auto& w : warnings) engine::Log::warning(w);

    // The browser lets sound play after the first gesture; the device opens
    // now and starts then.
    std::string problem;
    if (auto mixer = engine::SdlMixerBackend::open(problem)) {
        g.sound = mixer.get();
        world.system<engine::AudioSystem>().setBackend(std::move(mixer));
    } else {
        engine::Log::warning("sound: " + problem + "; the game runs without sound");
    }
    if (o.adsMode() == Options::Ads::Interactive)
        world.system<engine::Services>().setAdPresenter(std::make_unique<engine::DesktopAdPresenter>(world));

    auto& services = world.system<engine::Services>();
    auto urls = std::make_unique<WebUrlOpener>(services.journal());
    // The rating page the desktop's opener allows, allowed here too.
    if (const std::string page = services.storePageUrl(); engine::LocalUrlOpener::isValidPage(page)) urls->allowPage(page);
    services.setUrls(std::move(urls));

    // Every commit marks the data folder for the next sync to IndexedDB.
    g.app.store().setSavedObserver([](std::string_view) {
        if (g_game) g_game->saved = true;
    });

    g.events = std::make_unique<engine::EventPump>(world, &g.window);
    if (g.replay.setup) {
        // The recording drives the game; the page's fingers do nothing.
        g.events->setPointerInput(false);
        g.replay.runner = std::make_unique<ScriptRunner>(g.app, Script{});
        g.replay.player = std::make_unique<ReplayPlayer>(g.app, g.replay.setup->recording(), *g.replay.runner);
        g.replay.player->beforeStart();
    }
    if (!g.app.start(error)) {
        br_page_event("error", error.c_str());
        return 1;
    }
    g.pause = std::make_unique<engine::PauseControl>(world, "Prefabs/UI/PanelPause");
    g.pause->onChange = [](bool paused) {
        if (g_game->sound) g_game->sound->pauseAll(paused);
    };
    // A replay shows the recorded pauses; the page's keys do not pause it.
    if (!g.replay.player) g.events->setPause(g.pause.get());
    g.events->onMute = [] { soundSwitch::flip(g_game->app.world()); };
    g.events->onStats = [] { g_game->stats.toggle(); };
    g.stats.setShown(o.stats);
    br_page_event("started", g.app.store().persistent() ? "saving" : "not-saving");

    // Yields to the browser every frame; main returns, the game lives on.
    emscripten_set_main_loop_arg(frameTurn, nullptr, 0, false);
    return 0;
}

} // namespace

int runWeb(const Options& o) {
    if (o.headless) {
        // Test runs (autoplay, scripts) play as the headless driver does, in
        // one go, and leave their report in the file the page reads.
        const int code = runHeadless(o);
        br_page_event("report", o.report.value_or("").c_str());
        return code;
    }
    return runInteractive(o);
}

// The page's hooks (window.bannerroad): a snapshot as headless reports have
// them, and a click as a script's click step.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* br_snapshot(const char* label) {
    if (!g_game) return "";
    g_game->lastText = Snapshot::take(g_game->app, label ? label : "").dump();
    return g_game->lastText.c_str();
}

// Where the centre of a UI object is, in the page's CSS pixels over the
// canvas ("x,y"), so a test can tap it as a finger would; empty when missing.
EMSCRIPTEN_KEEPALIVE const char* br_where(const char* path) {
    if (!g_game || !path) return "";
    g_game->lastText.clear();
    engine::World& world = g_game->app.world();
    engine::GameObject* o = world.find(path);
    if (!o || !o->activeInHierarchy()) return "";
    world.system<engine::UiSystem>().layout();
    const engine::Vec2 c = engine::UiSystem::uiWorldToScreen(
        *o, o->transform().transformPoint(engine::Vec3(engine::UiSystem::localRectOf(*o).center(), 0.0f)));
    const engine::Letterbox& box = g_game->events->letterbox();
    const float x = (c.x + static_cast<float>(box.x)) / g_game->window.pixelScaleX();
    const float y = (c.y + static_cast<float>(box.y)) / g_game->window.pixelScaleY();
    g_game->lastText = std::to_string(x) + "," + std::to_string(y);
    return g_game->lastText.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* br_click(const char* path) {
    if (!g_game) return "the game has not started";
    std::string why;
    g_game->lastText.clear();
    if (!bridge::click(g_game->app.world(), path ? path : "", why)) g_game->lastText = why.empty() ? "failed" : why;
    return g_game->lastText.c_str();
}
}
