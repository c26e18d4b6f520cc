#pragma once

namespace busline {

// Keeps at most one frame being drawn behind the one being made. The software renderer queues
// what a frame sends and draws it on threads of its own; with nothing else holding the game
// back (no vsync: a frame report, an offscreen run) a busy machine lets that queue, and the
// memory it holds, grow by a frame's worth each frame: over 400 MB in the open world. One
// frame behind keeps the renderer's threads drawing while the game works out the next frame.
// Needs the current OpenGL context for its whole life.
class FrameThrottle {
public:
    FrameThrottle() = default;
    ~FrameThrottle();
    FrameThrottle(const FrameThrottle&) = delete;
    FrameThrottle& operator=(const FrameThrottle&) = delete;

    // After a frame is sent: marks it, then waits until the frame before it has been drawn.
    void frameSent();

private:
    void* m_previous = nullptr;  // the fence after the frame before
};

}  // namespace busline
