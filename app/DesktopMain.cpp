#include "app/DesktopMain.h"

#include "app/Language.h"
#include "app/RendererFonts.h"
#include "engine/ui/FontMetrics.h"

#include <SDL2/SDL.h>

#include <future>
#include <iostream>
#include <optional>

#include "app/AppInfo.h"
#include "app/Application.h"
#include "app/Script.h"
#include "app/SoundSwitch.h"
#include "app/StatsOverlay.h"
#include "app/ScriptRunner.h"
#include "app/StartupTimings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopAdPresenter.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/LetterboxFrame.h"
#include "engine/platform/LoopTurn.h"
#include "engine/platform/PauseControl.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlMixerBackend.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRasterizer.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

// Warnings and errors reach the console through the log as well.
void warn(const std::string& line) { engine::Log::warning(line); }

int fail(const std::string& line) {
    engine::Log::error(line);
    return 1;
}

// The player's session goes to --record, or among the last sessions kept in
// the data folder (the oldest dropped).
void keepSession(Application& app) {
    if (!app.recording()) return;
    std::string why;
    if (app.saveRecording("session", why).empty()) engine::Log::error("recording: " + why);
}

// A script's run: to --record, and a failure names the recording that shows it again.
void keepRecording(Application& app, nlohmann::ordered_json& report, bool ok) {
    Recording* r = app.recording();
    if (!r) return;
    r->end(report["result"].get<std::string>(), report.contains("error") ? report["error"].get<std::string>() : std::string());
    if (ok && !app.options().record) return;
    std::string why;
    const std::filesystem::path file = app.saveRecording("failed", why);
    if (file.empty()) engine::Log::error("recording: " + why);
    else if (!ok) report["replay"] = file.string();
}

} // namespace

int runDesktop(Application& app) {
    const Options& o = app.options();
    engine::World& world = app.world();
    StartupTimings timings;
    timings.mark("set-up");

    // Drawing the sprites is the longest step of the start: it runs on its own
    // threads while the window opens and the shaders compile.
    struct DrawnSprites {
        std::vector<engine::SpriteImage> sprites;
        std::string problem;
        bool ok = false;
    };
    std::future<DrawnSprites> spritesAhead =
        std::async(std::launch::async, [file = (app.contentDir() / "sprites.json").string()] {
            DrawnSprites d;
            d.ok = engine::SpriteRasterizer::load(file, d.sprites, d.problem);
            return d;
        });

    // A malformed script is a usage error, found before a window opens.
    std::optional<Script> script;
    if (o.script) {
        std::string error;
        script = Script::load(*o.script, error);
        if (!script) {
            std::cerr << "bannerroad: " << error << "\n";
            return 2;
        }
    }

    engine::Window window;
    engine::Window::Options wo;
    wo.title = AppInfo::kTitle;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    wo.fullscreen = o.fullscreen;
    std::string error;
    if (!window.open(wo, error)) return fail(error + " (use --headless to run without a window)");
    timings.mark("window");

    // Opening the sound device can take a while (a sound server to ask, a
    // device to probe): it runs beside the renderer's set-up, which makes no
    // SDL start-up calls, and is handed over before the first scene starts.
    struct OpenedSound {
        std::unique_ptr<engine::SdlMixerBackend> mixer;
        std::string problem;
    };
    std::future<OpenedSound> soundAhead = std::async(std::launch::async, [] {
        OpenedSound s;
        s.mixer = engine::SdlMixerBackend::open(s.problem);
        return s;
    });

    engine::Renderer renderer;
    engine::Renderer::Options ro;
    ro.spritesFile = (app.contentDir() / "sprites.json").string();
    ro.fontFile = o.font.value_or(engine::Renderer::kDefaultFont);
    ro.hideTexts = o.hideTexts;
    if (std::string problem; !useInterfaceFonts(ro, app.contentDir().string(), o.font, problem))
        warn(problem + "; drawing with " + ro.fontFile);
    ro.onStep = [&timings](const char* what) { timings.mark(what); };
    ro.takeSprites = [&spritesAhead](std::vector<engine::SpriteImage>& sprites, std::string& why) {
        DrawnSprites d = spritesAhead.get();
        sprites = std::move(d.sprites);
        why = std::move(d.problem);
        return d.ok;
    };
    std::vector<std::string> warnings;
    if (!renderer.init(ro, error, warnings)) return fail("renderer: " + error);
    for (const auto& w : warnings) warn(w);
    timings.mark("renderer");

    // No sound device is no reason to stop: the recording twin stays in place.
    engine::SdlMixerBackend* sound = nullptr;
    if (OpenedSound opened = soundAhead.get(); opened.mixer) {
        sound = opened.mixer.get();
        world.system<engine::AudioSystem>().setBackend(std::move(opened.mixer));
    } else {
        warn("sound: " + opened.problem + "; the game runs without sound");
    }
    timings.mark("sound");

    if (o.adsMode() == Options::Ads::Interactive)
        world.system<engine::Services>().setAdPresenter(std::make_unique<engine::DesktopAdPresenter>(world));

    engine::EventPump events(world, &window);
    if (!app.start(error)) return fail(error);
    timings.mark("first scene");

    // The game sees its portrait frame; the window around it gets bars.
    engine::LetterboxFrame frame;
    auto draw = [&] {
        const engine::Letterbox& box = events.letterbox();
        frame.begin(box);
        const engine::RenderView view = engine::Renderer::mainCameraView(world, box.width, box.height);
        renderer.render(world, view, box.width, box.height);
        frame.end();
    };
    auto shoot = [&](const std::string& file, std::string& why) {
        // The back buffer still holds the frame just drawn: read it before the swap.
        return engine::saveScreenshot(file, window.width(), window.height(), why);
    };

    if (script) {
        ScriptRunner runner(app, std::move(*script));
        events.setPointerInput(false);
        runner.screenWidth = events.letterbox().width;
        runner.screenHeight = events.letterbox().height;
        runner.frameHook = [&] {
            events.pump();
            draw();
            window.swap();
        };
        runner.screenshotHook = [&](const std::string& file, std::string& why) {
            draw();
            return shoot(file, why);
        };
        const bool ok = runner.run();
        keepRecording(app, runner.report(), ok);
        std::string writeError;
        if (!writeReport(runner.report(), o.report.value_or(""), writeError)) return fail(writeError);
        if (!ok) return fail(runner.error());
        return 0;
    }

    // A script steers the game itself; a player gets Escape, M and the pause.
    engine::PauseControl pause(world, "Prefabs/UI/PanelPause");
    pause.onChange = [&](bool paused) {
        if (sound) sound->pauseAll(paused);
        if (Recording* r = app.recording()) r->hold(paused);
        // A pause may be the last moment before the window is killed.
        if (paused) keepSession(app);
    };
    pause.onButton("BtnSaveReplay", [&](engine::GameObject& button) {
        std::string why;
        const std::filesystem::path file = app.saveRecording("saved", why);
        if (file.empty()) engine::Log::error("replay: " + why);
        else engine::Log::info("replay saved: " + file.string());
        if (auto* label = button.transform().childCount() ? button.transform().child(0)->gameObject().getComponent<engine::Text>() : nullptr)
            label->setText(file.empty() ? "NOT SAVED" : "SAVED");
    });
    events.setPause(&pause);
    events.onMute = [&] {
        if (Recording* r = app.recording()) r->sound();
        soundSwitch::flip(world);
    };
    StatsOverlay stats(world);
    stats.setShown(o.stats);
    events.onStats = [&] { stats.toggle(); };

    engine::FrameClock clock;
    double elapsed = 0;
    bool firstFrame = true;
    bool firstShown = true;
    while (!world.hasQuit()) {
        const double dt = clock.tick();
        if (!events.pump()) break;
        double simSeconds = 0;
        const engine::LoopTurn turn = engine::runLoopTurn(
            world, events.minimized(), pause,
            [&](double t) {
                const double before = clock.sinceTick();
                app.step(t);
                simSeconds = clock.sinceTick() - before;
            },
            firstFrame ? 1.0 / 60.0 : dt);
        if (turn == engine::LoopTurn::Wait) {
            // Nothing to see: sleep until the window comes back.
            events.waitAndPump(100);
            continue;
        }
        elapsed += firstFrame ? 1.0 / 60.0 : dt;
        firstFrame = false;
        const double drawStart = clock.sinceTick();
        draw();
        if (stats.shown())
            stats.frame(dt, simSeconds, clock.sinceTick() - drawStart, renderer.stats().drawCalls,
                        renderer.stats().triangles);
        const bool timeUp = o.exitAfter && elapsed >= *o.exitAfter;
        if (o.screenshot && (timeUp || !o.exitAfter)) {
            if (!shoot(*o.screenshot, error)) return fail(error);
            break;
        }
        window.swap();
        if (firstShown && o.timings) {
            timings.mark("first frame");
            std::cout << timings.line() << std::endl;
        }
        firstShown = false;
        if (timeUp) break;
        // Without vsync, no faster than 60 frames a second: the game looks no better and the machine stays cool.
        if (!window.vsync()) {
            const double spent = clock.sinceTick();
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
    }
    events.setPause(nullptr);
    if (!world.hasQuit()) world.sendApplicationQuit();
    keepSession(app);
    return 0;
}
