#include "engine/platform/Screenshot.h"

#include "engine/render/Gl.h"

#if defined(__EMSCRIPTEN__)
namespace engine {
// The page takes its own pictures (the browser's screenshots); the game's
// PNG writer is not part of the web build.
bool saveScreenshot(const std::string& file, int, int, std::string& error) {
    error = "screenshot " + file + ": not available in the browser";
    return false;
}
} // namespace engine
#else
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <vector>

namespace engine {

bool saveScreenshot(const std::string& file, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "screenshot " + file + ": the window has no size";
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // On a little-endian machine this format lies in memory as R, G, B, A, the order glReadPixels
    // wrote.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        error = "screenshot " + file + ": " + SDL_GetError();
        return false;
    }
    // GL's rows start at the bottom; the image's at the top. Opaque, whatever
    // alpha the framebuffer holds.
    SDL_LockSurface(s);
    for (int y = 0; y < height; ++y) {
        // Rows step by the surface's pitch, which may exceed width * 4. With height 3, image row 0
        // takes GL row 2.
        auto* dst = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        std::memcpy(dst, &pixels[static_cast<size_t>(height - 1 - y) * width * 4], static_cast<size_t>(width) * 4);
        for (int x = 0; x < width; ++x) dst[x * 4 + 3] = 255;
    }
    SDL_UnlockSurface(s);
    const int rc = IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = "screenshot " + file + ": cannot be written (" + IMG_GetError() + ")";
        return false;
    }
    return true;
}

} // namespace engine
#endif
