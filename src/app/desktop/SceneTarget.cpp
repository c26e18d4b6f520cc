/*
 * Lets the scene be drawn into renderbuffers smaller than the window and then stretched to fill
 * it. begin() chooses between the window and those buffers and records the choice in m_active,
 * which end() reads, so the two calls go in pairs around the drawing. The buffers are kept between
 * frames and remade when the scaled size changes. An OpenGL context must be current whenever they
 * are made, bound or deleted.
 */
#include "app/desktop/SceneTarget.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>

namespace busline {

SceneTarget::~SceneTarget() { release(); }

void SceneTarget::release() {
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_color) glDeleteRenderbuffers(1, &m_color);
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    // Zeroed names make a second release() do nothing, and the zeroed size makes the next scaled
    // begin() allocate afresh.
    m_framebuffer = m_color = m_depth = 0;
    m_width = m_height = 0;
}

void SceneTarget::begin(float scale, int width, int height, int& drawnWidth, int& drawnHeight) {
    m_active = scale > 0 && scale < 1 && width > 0 && height > 0;
    drawnWidth = width;
    drawnHeight = height;
    if (!m_active) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        return;
    }
    // Truncated to whole pixels: 1920 x 1080 at 0.75 gives 1440 x 810. The minimum of 1 keeps a
    // tiny window from asking for an empty buffer.
    drawnWidth = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
    drawnHeight = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
    if (drawnWidth != m_width || drawnHeight != m_height) {
        release();
        glGenFramebuffers(1, &m_framebuffer);
        glGenRenderbuffers(1, &m_color);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, drawnWidth, drawnHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, drawnWidth, drawnHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m_depth);
        m_width = drawnWidth;
        m_height = drawnHeight;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // A picture the driver cannot make is skipped: the scene is drawn at full size.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Clearing m_active also keeps end() from copying out of the incomplete framebuffer.
        m_active = false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawnWidth = width;
        drawnHeight = height;
    }
    glViewport(0, 0, drawnWidth, drawnHeight);
}

void SceneTarget::end(int width, int height) {
    if (m_active) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Linear filtering is allowed because only colour is copied; OpenGL refuses it for depth
        // or stencil.
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

}  // namespace busline
