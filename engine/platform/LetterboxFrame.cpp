/*
 * Gives the game a drawing target of the letterbox's size and copies the result into the window
 * without scaling. begin chooses the target and remembers the box; end relies on both, so the two
 * go as a pair around the drawing. The offscreen buffers live on from frame to frame and are
 * rebuilt when the box's size changes.
 */
#include "engine/platform/LetterboxFrame.h"

#include "engine/render/Gl.h"

namespace engine {

LetterboxFrame::~LetterboxFrame() { release(); }

// Zeroing the names makes a second call harmless, and zeroing the size makes the next offscreen
// begin build new buffers.
void LetterboxFrame::release() {
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_color) glDeleteRenderbuffers(1, &m_color);
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    m_fbo = m_color = m_depth = 0;
    m_width = m_height = 0;
}

void LetterboxFrame::begin(const Letterbox& box) {
    m_box = box;
    m_offscreen = !box.fills();
    if (!m_offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    if (box.width != m_width || box.height != m_height) {
        release();
        glGenFramebuffers(1, &m_fbo);
        glGenRenderbuffers(1, &m_color);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, box.width, box.height);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, box.width, box.height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        m_width = box.width;
        m_height = box.height;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // No offscreen buffer: draw into the window's corner rather than not at all.
            release();
            // With this off, end returns at once instead of copying from a buffer that is gone.
            m_offscreen = false;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
}

void LetterboxFrame::end() {
    if (!m_offscreen) return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, m_box.windowWidth, m_box.windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL counts rows from the bottom; the letterbox from the top.
    const int bottom = m_box.windowHeight - m_box.y - m_box.height;
    // In a 450 x 901 window the frame is 450 x 800 at y = 50, so bottom is 901 - 50 - 800 = 51:
    // the odd pixel goes to the lower bar.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glBlitFramebuffer(0, 0, m_width, m_height, m_box.x, bottom, m_box.x + m_width, bottom + m_height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine
