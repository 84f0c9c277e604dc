/*
 * Plays a recording in a window, with a scrub bar and keys for pause and speed. Each turn of the
 * loop reads events, keys and mouse, plays the recorded frames that the wall time at the chosen
 * speed pays for, then draws the game and the bar over it. Nothing steps backwards: a seek to an
 * earlier frame builds a fresh run and plays it forward undrawn. The window, the renderer and the
 * prepared recording outlive those runs, while the application, event pump and player belong to
 * one run.
 */
#include "app/DesktopReplay.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/AppInfo.h"
#include "app/Application.h"
#include "app/Replay.h"
#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopAdPresenter.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/LetterboxFrame.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/services/Services.h"

namespace {

// One play of the recording from its start: a backward seek makes a new one.
struct ReplayRun {
    std::unique_ptr<Application> app;
    std::unique_ptr<engine::EventPump> events;
    std::unique_ptr<ScriptRunner> runner;
    std::unique_ptr<ReplayPlayer> player;
};

// refill() comes before the Application, which is built from the options in `setup`. The player
// gets its beforeStart() call ahead of start(), so it is in place for the first scene.
bool beginRun(ReplayRun& run, ReplaySetup& setup, engine::Window& window, std::string& error) {
    run = {};
    if (!setup.refill(error)) return false;
    run.app = std::make_unique<Application>(setup.options());
    engine::World& world = run.app->world();
    if (setup.options().adsMode() == Options::Ads::Interactive)
        world.system<engine::Services>().setAdPresenter(std::make_unique<engine::DesktopAdPresenter>(world));
    run.events = std::make_unique<engine::EventPump>(world, &window);
    // The recording drives the game; the player's mouse and keys drive the scrub bar.
    run.events->setPointerInput(false);
    run.runner = std::make_unique<ScriptRunner>(*run.app, Script{});
    run.player = std::make_unique<ReplayPlayer>(*run.app, setup.recording(), *run.runner);
    run.player->beforeStart();
    return run.app->start(error);
}

// A solid rectangle in window pixels, origin top-left.
void fillRect(int windowHeight, int x, int y, int w, int h, float r, float g, float b) {
    // GL refuses a negative size and keeps the old scissor box, so the clear below would paint
    // that box again.
    if (w <= 0 || h <= 0) return;
    // GL counts y from the bottom, hence the flip: in a window 960 high, a bar at y 912 and 24
    // high starts at 960 - 912 - 24 = 24. The caller must have the scissor test on, or the clear
    // fills the whole window.
    glScissor(x, windowHeight - y - h, w, h);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Parts of a second are cut off and minutes run on past the hour: 125.9 gives "2:05" and 3725
// gives "62:05".
std::string clockText(double seconds) {
    const int s = static_cast<int>(seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

} // namespace

int runDesktopReplay(const Options& options) {
    std::string error;
    std::unique_ptr<ReplaySetup> setup = ReplaySetup::prepare(options, error);
    if (!setup) {
        std::cerr << "bannerroad: " << error << "\n";
        return 2;
    }
    const Recording& rec = setup->recording();
    const size_t total = rec.frameCount();

    engine::Window window;
    engine::Window::Options wo;
    wo.title = std::string(AppInfo::kTitle) + " replay";
    wo.width = options.windowWidth;
    wo.height = options.windowHeight;
    wo.fullscreen = options.fullscreen;
    if (!window.open(wo, error)) {
        engine::Log::error(error + " (use --headless to replay without a window)");
        return 1;
    }
    engine::Renderer renderer;
    engine::Renderer::Options ro;
    ro.spritesFile = (Application::defaultContentDir() / "sprites.json").string();
    if (!options.contentDir.empty()) ro.spritesFile = (std::filesystem::path(options.contentDir) / "sprites.json").string();
    ro.fontFile = options.font.value_or(engine::Renderer::kDefaultFont);
    std::vector<std::string> warnings;
    if (!renderer.init(ro, error, warnings)) {
        engine::Log::error("renderer: " + error);
        return 1;
    }
    for (const auto& w : warnings) engine::Log::warning(w);

    ReplayRun run;
    if (!beginRun(run, *setup, window, error)) {
        engine::Log::error(error);
        return 1;
    }

    // Speeds the player steps through: the keys move along this list.
    constexpr double kSpeeds[] = {0.25, 0.5, 1, 2, 4, 8};
    int speed = 2;
    bool paused = false;
    double owed = 0;
    engine::FrameClock clock;
    engine::LetterboxFrame frame;
    double elapsed = 0;
    bool wasDown = false;
    bool keys[SDL_NUM_SCANCODES] = {};
    std::string shownTitle;

    // Plays frames without drawing up to `target` (from the start when it lies behind).
    auto seek = [&](size_t target) {
        // Going forward continues the current run, going back starts again: at frame 300, a seek
        // to 500 plays 200 frames, and a seek to 100 plays 100 from a new start.
        if (target < run.player->framesPlayed() && !beginRun(run, *setup, window, error)) return false;
        while (run.player->framesPlayed() < target && run.player->stepFrame()) {
        }
        // Time owed from before the jump would otherwise play on past the target.
        owed = 0;
        return true;
    };

    // Both must be true before this condition ends the loop: after the last frame the window stays
    // open for scrubbing back as long as the game has not quit.
    while (!run.app->world().hasQuit() || !run.player->atEnd()) {
        const double wall = clock.tick();
        // This is wall time, so --exit-after also counts pauses and does not follow the playback
        // speed.
        elapsed += wall;
        if (!run.events->pump()) break;
        // Keys: Space pauses, Right and Left go faster and slower, Home starts over.
        const Uint8* state = SDL_GetKeyboardState(nullptr);
        // True only on the turn the key goes down. The call also stores the new state, so ask once
        // per key in a turn.
        auto pressed = [&](SDL_Scancode k) {
            const bool now = state[k] != 0, before = keys[k];
            keys[k] = now;
            return now && !before;
        };
        if (pressed(SDL_SCANCODE_SPACE)) paused = !paused;
        if (pressed(SDL_SCANCODE_RIGHT)) speed = std::min(speed + 1, static_cast<int>(std::size(kSpeeds)) - 1);
        if (pressed(SDL_SCANCODE_LEFT)) speed = std::max(speed - 1, 0);
        if (pressed(SDL_SCANCODE_HOME) && !seek(0)) break;
        if (pressed(SDL_SCANCODE_ESCAPE)) break;

        // The scrub bar along the bottom of the window: a click moves there.
        const int barH = std::max(12, window.height() / 40), margin = barH;
        const int barX = margin, barW = window.width() - 2 * margin, barY = window.height() - margin - barH;
        int mx = 0, my = 0;
        const bool down = (SDL_GetMouseState(&mx, &my) & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
        // SDL reports the mouse in window units while the bar is laid out in pixels: at a scale of
        // 2, 100 becomes 200.
        const int px = static_cast<int>(static_cast<float>(mx) * window.pixelScaleX());
        const int py = static_cast<int>(static_cast<float>(my) * window.pixelScaleY());
        // The clickable band reaches one bar height above and below the bar. Only the press itself
        // counts, so holding the button does not seek again every turn.
        if (down && !wasDown && py >= barY - barH && py <= barY + 2 * barH && barW > 0 && total > 0) {
            // With the bar from 24 to 516, a click at 270 gives 246 / 492 = 0.5, which is frame
            // 500 of 1000. Clicks past either end are clamped to it.
            const double at = std::clamp(static_cast<double>(px - barX) / barW, 0.0, 1.0);
            if (!seek(static_cast<size_t>(at * static_cast<double>(total)))) break;
        }
        wasDown = down;

        if (!paused && !run.player->atEnd()) {
            // Recorded frames as wall time allows, a few at most per drawn frame.
            owed += wall * kSpeeds[speed];
            // At 4x, a turn of 1/60 s pays for about four frames of that length. The cap of 64
            // keeps one long turn from holding up input and drawing.
            for (int n = 0; n < 64 && !run.player->atEnd() && owed >= run.player->nextDt(); ++n) {
                owed -= run.player->nextDt();
                run.player->stepFrame();
            }
            // After a stall, time beyond a quarter second is dropped, so playback does not race to
            // catch up.
            if (owed > 0.25) owed = 0.25;
        }

        const engine::Letterbox& box = run.events->letterbox();
        frame.begin(box);
        engine::World& world = run.app->world();
        renderer.render(world, engine::Renderer::mainCameraView(world, box.width, box.height), box.width, box.height);
        frame.end();
        glEnable(GL_SCISSOR_TEST);
        // An empty recording counts as fully played, which avoids a division by zero.
        const double done = total ? static_cast<double>(run.player->framesPlayed()) / static_cast<double>(total) : 1.0;
        fillRect(window.height(), barX, barY, barW, barH, 0.12f, 0.14f, 0.2f);
        fillRect(window.height(), barX, barY, static_cast<int>(barW * done), barH, 0.35f, 0.62f, 0.95f);
        fillRect(window.height(), barX + static_cast<int>(barW * done) - barH / 4, barY - barH / 2, barH / 2, barH * 2,
                 1.0f, 1.0f, 1.0f);
        glDisable(GL_SCISSOR_TEST);

        // Speeds below 1 have texts of their own, because the cast to int would show them as 0.
        const std::string title = std::string(AppInfo::kTitle) + " replay  " +
                                  clockText(run.app->world().time()) + " / " + clockText(rec.seconds()) + "  x" +
                                  (kSpeeds[speed] < 1 ? (speed == 0 ? "1/4" : "1/2") : std::to_string(static_cast<int>(kSpeeds[speed]))) +
                                  (paused ? "  paused" : run.player->atEnd() ? "  end" : "");
        if (title != shownTitle) SDL_SetWindowTitle(window.handle(), (shownTitle = title).c_str());

        const bool timeUp = options.exitAfter && elapsed >= *options.exitAfter;
        if (options.screenshot && timeUp) {
            if (!engine::saveScreenshot(*options.screenshot, window.width(), window.height(), error)) {
                engine::Log::error(error);
                return 1;
            }
            break;
        }
        window.swap();
        if (timeUp) break;
        if (!window.vsync()) {
            const double spent = clock.sinceTick();
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
    }
    if (!run.player->error().empty()) engine::Log::error("replay: " + run.player->error());
    return 0;
}
