#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include "engine/render/Gl.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

// Reverse order of creation: the context goes before its window, and both before the SDL
// subsystems they depend on.
Window::~Window() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::open(const Options& o, std::string& error) {
    // Real touches come as touch events; mouse clicks must not become touches too.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("window: SDL video did not start (") + SDL_GetError() + "); is a display available?";
        return false;
    }
    m_sdlStarted = true;
    // Without a display SDL falls back to drawing off screen: a window nobody
    // sees is no window, unless that is what was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen" && !(asked && std::string(asked) == "offscreen")) {
        error = "window: no display found (is DISPLAY set?)";
        return false;
    }
    // The browser's WebGL2 is OpenGL ES 3.0; the desktop asks for 3.3 core.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl::kEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gl::kEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    int w = o.width, h = o.height;
    if (o.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the desktop's size from the start: without a window manager
        // to resize it, a fullscreen window would keep the size it was made with.
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) w = mode.w, h = mode.h;
    }
    m_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!m_window) {
        error = std::string("window: cannot be created (") + SDL_GetError() + ")";
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        error = std::string("window: no ") + (gl::kEs ? "WebGL2 (OpenGL ES 3.0)" : "OpenGL 3.3 core") + " context (" +
                SDL_GetError() + ")";
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
#if !defined(__EMSCRIPTEN__)
    if (epoxy_gl_version() < 33) {
        error = "window: OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
                " found, 3.3 needed";
        return false;
    }
#endif
    if (SDL_GL_SetSwapInterval(o.vsync ? 1 : 0) != 0 && o.vsync)
        Log::info(std::string("window: no vsync (") + SDL_GetError() + ")");
    m_vsync = o.vsync && SDL_GL_GetSwapInterval() != 0;
    refreshSize();
    Log::info(std::string("window: ") + std::to_string(m_width) + "x" + std::to_string(m_height) + " on " +
              (driver ? driver : "?") + ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

bool Window::refreshSize() {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    SDL_GetWindowSize(m_window, &ww, &wh);
    // On a high-DPI display the drawable is larger than the window: 1080 pixels over a 540 wide
    // window gives 2.0. A zero window size falls back to 1 instead of dividing by it.
    m_scaleX = ww > 0 ? static_cast<float>(w) / ww : 1.0f;
    m_scaleY = wh > 0 ? static_cast<float>(h) / wh : 1.0f;
    const bool changed = w != m_width || h != m_height;
    m_width = w;
    m_height = h;
    return changed;
}

void Window::swap() { SDL_GL_SwapWindow(m_window); }

} // namespace engine
