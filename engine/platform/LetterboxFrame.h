#pragma once
#include "engine/platform/Letterbox.h"

namespace engine {

// Draws a frame of the letterbox's size and puts it in the middle of the
// window with black bars around it. When the frame fills the window the
// game draws straight into the window; otherwise into an offscreen buffer
// of the frame's size, copied into place at the end. Needs a current GL
// context; one per window.
class LetterboxFrame {
public:
    LetterboxFrame() = default;
    ~LetterboxFrame();
    LetterboxFrame(const LetterboxFrame&) = delete;
    LetterboxFrame& operator=(const LetterboxFrame&) = delete;

    // Binds where the frame is drawn (the renderer then draws width x height).
    void begin(const Letterbox& box);
    // Puts the frame in the window's back buffer, bars included.
    void end();

private:
    void release();

    Letterbox m_box;
    unsigned m_fbo = 0, m_color = 0, m_depth = 0;
    int m_width = 0, m_height = 0;
    bool m_offscreen = false;
};

} // namespace engine
