/*
 * Adds up each frame's times and, once enough time has passed, turns the averages into a block of
 * text for a UI label. frame() collects and calls format(), while setShown() and show() only
 * decide whether the label's object is active. That object is created at the first show and then
 * kept, and the text is kept in m_text whether or not the object exists.
 */
#include "app/StatsOverlay.h"

#include <cstdio>
#include <fstream>

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#else
#include <unistd.h>
#endif

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/GameSnapshot.h"

namespace {
constexpr double kTextEvery = 0.25; // seconds: figures that change every frame cannot be read
constexpr const char* kPrefab = "Prefabs/UI/StatsOverlay";
} // namespace

long StatsOverlay::memoryKb() {
#ifdef __EMSCRIPTEN__
    return static_cast<long>(emscripten_get_heap_size() / 1024);
#else
    // The first two numbers of statm are the total and the resident size, both in pages. With
    // 4096-byte pages, 2560 resident pages give 2560 * 4 = 10240 KiB, which format() prints as
    // 10.0 MB.
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(in >> pages >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

std::string StatsOverlay::format(const Figures& f) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "frame %.2f ms (%.0f fps)\nsim %.2f ms\nrender %.2f ms\ndraw calls %d\ntriangles %d\n",
                  f.frameMs, f.frameMs > 0 ? 1000.0 / f.frameMs : 0.0, f.simMs, f.renderMs, f.drawCalls, f.triangles);
    std::string s = line;
    // A crowd of 0 is a real count and prints as "crowd 0"; only a negative value prints the dash.
    s += f.crowd >= 0 ? "crowd " + std::to_string(f.crowd) + "\n" : "crowd -\n";
    if (f.memoryKb > 0) {
        std::snprintf(line, sizeof line, "memory %.1f MB", static_cast<double>(f.memoryKb) / 1024.0);
        s += line;
    } else {
        s += "memory -";
    }
    return s;
}

void StatsOverlay::setShown(bool shown) {
    // Set even when the prefab cannot be loaded, so shown() tells what was asked for, not whether
    // an object is on screen.
    m_shown = shown;
    if (shown) show();
    else if (engine::GameObject* o = m_object.get()) o->setActive(false);
}

void StatsOverlay::show() {
    if (engine::GameObject* o = m_object.get()) {
        o->setActive(true);
        return;
    }
    if (m_loadFailed) return; // logged once; the figures still reach text()
    engine::GameObject* o = m_world.system<engine::Content>().instantiate(kPrefab);
    if (!o) {
        m_loadFailed = true;
        return;
    }
    o->setName(kRootName); // what snapshots know it by
    m_world.dontDestroyOnLoad(o); // the overlay stays over every scene
    m_object = o;
}

void StatsOverlay::frame(double frameSeconds, double simSeconds, double renderSeconds, int drawCalls, int triangles) {
    ++m_frames;
    m_frameSum += frameSeconds;
    m_simSum += simSeconds;
    m_renderSum += renderSeconds;
    m_sinceText += frameSeconds;
    // The first call passes at once because m_text is still empty. After that, frames of 0.1 s get
    // through on every third call, as 0.3 is the first sum to reach 0.25, and the averages cover
    // those three frames.
    if (m_sinceText < kTextEvery && !m_text.empty()) return;
    Figures f;
    f.frameMs = m_frameSum / m_frames * 1000.0;
    f.simMs = m_simSum / m_frames * 1000.0;
    f.renderMs = m_renderSum / m_frames * 1000.0;
    f.drawCalls = drawCalls;
    f.triangles = triangles;
    f.crowd = crowdSize();
    f.memoryKb = memoryKb();
    m_text = format(f);
    m_frames = 0;
    m_frameSum = m_simSum = m_renderSum = 0;
    m_sinceText = 0;
    if (engine::GameObject* o = m_object.get())
        if (auto* figures = o->transform().find("Back/Figures"))
            if (auto* text = figures->gameObject().getComponent<engine::Text>()) text->setText(m_text);
}
