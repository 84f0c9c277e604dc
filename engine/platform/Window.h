#pragma once
#include <string>

struct SDL_Window;

namespace engine {

// The game's SDL2 window with an OpenGL 3.3 core context (functions through
// libepoxy). Portrait 540 x 960 unless asked otherwise; resizable.
class Window {
public:
    struct Options {
        std::string title; // the application names it
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        bool resizable = true;
        bool vsync = true;
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with `error` saying what failed (no display, no GL 3.3).
    bool open(const Options& options, std::string& error);
    void swap();
    // Size of the drawable area in pixels (what GL renders and input uses).
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Re-reads the drawable size; true when it changed.
    bool refreshSize();
    // Window coordinates (SDL's mouse events) to drawable pixels.
    float pixelScaleX() const { return m_scaleX; }
    float pixelScaleY() const { return m_scaleY; }
    SDL_Window* handle() const { return m_window; }
    // Whether swap() waits for the display (otherwise the loop paces itself).
    bool vsync() const { return m_vsync; }
    bool isOpen() const { return m_window != nullptr; }

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    int m_width = 0, m_height = 0;
    float m_scaleX = 1, m_scaleY = 1;
    bool m_sdlStarted = false;
    bool m_vsync = false;
};

} // namespace engine
