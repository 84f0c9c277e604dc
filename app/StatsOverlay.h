#pragma once
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class World;
} // namespace engine

// F3 and --stats: the frame's figures over the game (frame time, the world's
// step and the drawing, draw calls, triangles, crowd size and memory), in
// the window and on the web page. The loops hand it each frame's times;
// the text changes four times a second, from the frames since.
class StatsOverlay {
public:
    struct Figures {
        double frameMs = 0, simMs = 0, renderMs = 0; // averages over the frames counted
        int drawCalls = 0, triangles = 0;             // of the last frame
        int crowd = -1;                               // -1: no run
        long memoryKb = 0;                            // 0: unknown
    };

    // The overlay's root object: snapshots leave its texts out, as a replay
    // (which never shows it) would not see them.
    static constexpr const char* kRootName = "StatsOverlay";

    explicit StatsOverlay(engine::World& world) : m_world(world) {}

    void setShown(bool shown);
    void toggle() { setShown(!m_shown); }
    bool shown() const { return m_shown; }

    // One drawn frame: its whole time, the world's step and the drawing, in seconds.
    void frame(double frameSeconds, double simSeconds, double renderSeconds, int drawCalls, int triangles);
    // What the overlay shows now ("" until the first figures).
    const std::string& text() const { return m_text; }

    static std::string format(const Figures& f);
    // This process's memory in use, in KiB (0 where unknown).
    static long memoryKb();

private:
    void show();

    engine::World& m_world;
    engine::Ref<engine::GameObject> m_object;
    bool m_shown = false;
    bool m_loadFailed = false;
    double m_sinceText = 0;
    int m_frames = 0;
    double m_frameSum = 0, m_simSum = 0, m_renderSum = 0;
    std::string m_text;
};
