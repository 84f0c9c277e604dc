/*
 * Turns the command line into one job and hands back that job's exit code. Modes that finish by
 * themselves return from the switch; only Play falls through to the choice of front end. That
 * choice depends on the build: a web build always goes to runWeb, the others try headless, then
 * the desktop window or replay.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/AppInfo.h"
#include "app/Application.h"
#include "app/TextFitCheck.h"
#include "app/CommandLine.h"
#include "app/Headless.h"
#include "app/StoreTool.h"

#ifdef BR_HAS_WEB
#include "app/WebMain.h"
#endif
#ifdef BR_HAS_DESKTOP
#include "app/Application.h"
#include "app/DesktopMain.h"
#include "app/DesktopReplay.h"
#include "engine/content/ContentValidator.h"
#include "engine/render/SpriteRasterizer.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLine cl = CommandLine::parse(args);
    if (!cl.ok()) {
        std::cerr << "bannerroad: " << cl.error << "\nTry 'bannerroad --help'.\n";
        // 2 marks a run that could not start, here and in a build with no window.
        return 2;
    }
    const Options& o = cl.options;
    switch (o.mode) {
    case Options::Mode::Help: std::cout << CommandLine::usage(); return 0;
    case Options::Mode::Version: std::cout << AppInfo::name() << " " << AppInfo::version() << "\n"; return 0;
    case Options::Mode::Store: return runStoreTool(o.storeArgs, std::cout, std::cerr);
    case Options::Mode::ValidateContent:
#ifdef BR_HAS_DESKTOP
        // The sprite drawings are checked where the renderer is built in.
        engine::ContentValidator::instance().addFileRule("sprites.json", [](const engine::ContentFile& f,
                                                                            engine::ContentProblems& out) {
            // The images are thrown away; only the problems gathered in out matter.
            std::vector<engine::SpriteImage> images;
            engine::SpriteRasterizer::rasterize(f.text, f.file, images, out);
        });
#endif
        // Rules must be added before runValidateContent runs.
        addTextFitRule(o.contentDir.empty() ? Application::defaultContentDir().string() : o.contentDir);
        return runValidateContent(o);
    case Options::Mode::Play: break;
    }
#ifdef BR_HAS_WEB
    return runWeb(o);
#endif
    // Tested before replay, so a run with both options set goes to runHeadless.
    if (o.headless) return runHeadless(o);
#ifdef BR_HAS_DESKTOP
    if (o.replay) return runDesktopReplay(o);
    Application app(o);
    return runDesktop(app);
#else
    std::cerr << "bannerroad: this build has no window; run with --headless\n";
    return 2;
#endif
}
