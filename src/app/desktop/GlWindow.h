#pragma once

#include <string>

#include <SDL.h>

namespace busline {

// SDL with one window holding an OpenGL 3.3 core context and Dear ImGui (its SDL and OpenGL
// backends) on it, closed in the reverse order of opening however its owner leaves.
class GlWindow {
public:
    GlWindow() = default;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow();

    // Empty once the window is open and current, otherwise why not. Fullscreen covers the
    // desktop; the size is then the one the window takes when it leaves fullscreen.
    std::string open(int width, int height, bool fullscreen);

    // Fullscreen over the desktop, or a window of that size in the middle of the screen.
    void setMode(bool fullscreen, int width, int height);

    SDL_Window* window() const { return m_window; }
    SDL_GLContext context() const { return m_context; }
    // The size in pixels that drawing covers.
    void drawableSize(int& width, int& height) const;

private:
    bool m_sdl = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_imgui = false;
};

}  // namespace busline
