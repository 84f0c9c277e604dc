// Content files from outside: the first byte picks a scene or a template (a
// level, a prefab), the rest is the file's text. A file that parses is built
// into the world and torn down again, so the builders see it too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/Application.h"
#include "engine/content/Content.h"
#include "engine/content/TemplateCache.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

Application& app() {
    static Application* a = [] {
        Options o;
        o.headless = true;
        o.dataDir = (std::filesystem::temp_directory_path() / ("br-fuzz-content-" + std::to_string(::getpid()))).string();
        auto* made = new Application(o);
        made->world().system<engine::Content>().setContentDir(made->contentDir().string());
        return made;
    }();
    return *a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    engine::World& world = app().world();
    auto& content = world.system<engine::Content>();
    const bool scene = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    engine::TemplatePtr t = content.cache()->parseText(text, "fuzz.json", scene);
    if (!t) std::abort(); // never null by contract
    if (t->ok()) {
        if (scene) {
            content.buildScene(*t);
        } else {
            content.instantiate(*t);
        }
        world.unloadScene();
        world.step(1.0 / 60.0);
    }
    engine::Log::clear();
    return 0;
}
