#pragma once

#include <cstdint>

namespace bl {
class Engine;
}

namespace busline {

// Where the 3D scene is drawn when the quality asks for fewer pixels than the window has: an
// offscreen picture of the scaled size, stretched over the window afterwards, so that the
// interface drawn next stays at full size.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds the picture to draw into for a window of this size and sets the viewport; at full
    // scale the window itself. Returns the size drawn.
    void begin(float scale, int width, int height, int& drawnWidth, int& drawnHeight);
    // Stretches the picture over the window, and leaves the window bound.
    void end(int width, int height);

private:
    void release();

    uint32_t m_framebuffer = 0;
    uint32_t m_color = 0;
    uint32_t m_depth = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_active = false;
};

}  // namespace busline
