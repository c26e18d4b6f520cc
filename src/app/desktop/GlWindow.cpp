/*
 * Brings up SDL, the window, its OpenGL context and ImGui in that order, noting each step in a
 * member as it succeeds. When open() fails it returns at once and leaves the undoing to the
 * destructor, which goes by those members.
 */
#include "app/desktop/GlWindow.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace busline {

// The ImGui backends go first, because the OpenGL one deletes its objects and needs the context
// still there.
GlWindow::~GlWindow() {
    if (m_imgui) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdl) SDL_Quit();
}

std::string GlWindow::open(int width, int height, bool fullscreen) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        return std::string("cannot open the window: ") + SDL_GetError();
    m_sdl = true;
    // SDL applies these attributes to windows and contexts created later, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    m_window = SDL_CreateWindow("Busline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
    if (m_window) m_context = SDL_GL_CreateContext(m_window);
    // Without a window no context is tried, so SDL_GetError() still tells of the call that failed.
    if (!m_window || !m_context)
        return std::string("cannot open an OpenGL 3.3 window: ") + SDL_GetError();
    SDL_GL_MakeCurrent(m_window, m_context);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    m_imgui = true;
    ImGui_ImplSDL2_InitForOpenGL(m_window, m_context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    return {};
}

void GlWindow::setMode(bool fullscreen, int width, int height) {
    if (!m_window) return;
    // The size is that of the window outside fullscreen, so it is set with fullscreen off.
    SDL_SetWindowFullscreen(m_window, 0);
    SDL_SetWindowSize(m_window, width, height);
    SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (fullscreen) SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// With high DPI allowed, this can be larger than the window's own size, so viewports should use
// it.
void GlWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(m_window, &width, &height);
}

}  // namespace busline
