#include "app/desktop/DesktopApp.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "app/desktop/Dashboard.h"
#include "app/desktop/FontTexture.h"
#include "app/desktop/FrameThrottle.h"
#include "app/desktop/FrameTimes.h"
#include "app/desktop/GlWindow.h"
#include "app/desktop/InputRouter.h"
#include "app/desktop/Minimap.h"
#include "app/desktop/Renderer.h"
#include "app/desktop/SaveNotice.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/ServiceOverlay.h"
#include "app/desktop/SoundPlayer.h"
#include "app/desktop/UiPainter.h"
#include "app/headless/GameSession.h"
#include "app/headless/LevelDriver.h"
#include "hud/UiManager.h"
#include "menu/FrameCapChoice.h"
#include "menu/WindowChoice.h"
#include "platform/device/SystemDeviceInfo.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/SceneLoader.h"

namespace busline {

namespace {

// The graphics device as the driver names it, and its memory where the driver tells (NVIDIA's
// and AMD's memory queries); 0 otherwise.
void describeGraphics(bl::Engine& engine) {
    auto* device = dynamic_cast<bl::SystemDeviceInfo*>(bl::DeviceInfo::of(engine));
    if (!device) return;
    if (const auto* name = glGetString(GL_RENDERER))
        device->setGraphicsDevice(reinterpret_cast<const char*>(name));
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions; ++i) {
        const std::string name =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        GLint kilobytes[4] = {};
        if (name == "GL_NVX_gpu_memory_info") {
            glGetIntegerv(0x9047, kilobytes);  // dedicated video memory
        } else if (name == "GL_ATI_meminfo") {
            glGetIntegerv(0x87FC, kilobytes);  // free texture memory
        } else {
            continue;
        }
        if (kilobytes[0] > 0) device->setGraphicsMemory(kilobytes[0] / 1024);
        return;
    }
}

// Frames not counted in a frame report: the scene's first frames build its buffers.
constexpr int kWarmUpFrames = 30;

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point t) {
    return std::chrono::duration<double>(SteadyClock::now() - t).count();
}

// A key of --keys as if it were typed: "W" is pressed and let go, "+W" held, "-W" let go.
// Empty for a key SDL does not know.
std::vector<SDL_Event> keyEvents(const std::string& spec) {
    // A sign is stripped before the name is looked up. "W" gives a key-down and a key-up, "+W"
    // only the down, "-W" only the up.
    bool hold = spec.starts_with('+'), letGo = spec.starts_with('-');
    SDL_Keycode key = SDL_GetKeyFromName(spec.substr(hold || letGo ? 1 : 0).c_str());
    if (key == SDLK_UNKNOWN) return {};
    std::vector<SDL_Event> out;
    SDL_Event e{};
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    if (!letGo) {
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        out.push_back(e);
    }
    if (!hold) {
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        out.push_back(e);
    }
    return out;
}

// How the level stands, for --until-complete: its completion panel or its failure panel shows.
enum class LevelOutcome { playing, complete, failed };

// Completion is tested before failure, so it wins if both panels show. A scene without a UiManager
// counts as still playing.
LevelOutcome levelOutcome() {
    UiManager* ui = UiManager::instance.get();
    if (!ui) return LevelOutcome::playing;
    auto shown = [](const bl::ObjectHandle& o) { return o && o->activeInHierarchy(); };
    if (shown(ui->completeGame)) return LevelOutcome::complete;
    if (shown(ui->FailPanel)) return LevelOutcome::failed;
    return LevelOutcome::playing;
}

}  // namespace

// The streams are kept by reference and must outlive this object.
DesktopApp::DesktopApp(Options options, std::ostream& out, std::ostream& err)
    : m_options(std::move(options)), m_out(out), m_err(err) {}

int DesktopApp::run() {
    // SDL would otherwise fall back to a window nobody sees.
    if (!displayAvailable()) {
        m_err << "busline: there is no display to open the window on (neither DISPLAY nor "
                 "WAYLAND_DISPLAY is set); for pictures without one, set "
                 "SDL_VIDEODRIVER=offscreen\n";
        return 1;
    }
    // A scripted run is a test: it leaves the internet lock out unless told.
    const bool scriptedRun = !m_options.keys.empty() || m_options.screenshot ||
                             m_options.reportFrames > 0 || m_options.autodrive;
    GameSession session({m_options.save, m_options.content, &m_err, m_options.settings,
                         m_options.date, true, !scriptedRun});
    bl::Engine& engine = session.engine();
    // The window the player chose in the settings, unless the command line gives its size.
    std::optional<WindowChoice::Setting> chosenWindow;
    if (!m_options.windowed) chosenWindow = WindowChoice::setting(engine.store());
    bool fullscreen = chosenWindow ? chosenWindow->fullscreen : false;
    int width = m_options.windowed ? m_options.windowed->width : chosenWindow->width;
    int height = m_options.windowed ? m_options.windowed->height : chosenWindow->height;
    GlWindow w;
    if (std::string err = w.open(width, height, fullscreen); !err.empty()) {
        m_err << "busline: " << err << '\n';
        return 1;
    }
    // A frame report measures the frame's own cost, not the display's refresh.
    bool measuring = m_options.reportFrames > 0;
    SDL_GL_SetSwapInterval(measuring ? 0 : 1);

    engine.setVirtualClock(false);
    describeGraphics(engine);
    int swapInterval = measuring ? 0 : 1;

    std::optional<Renderer> renderer;
    try {
        renderer.emplace(session.loader().contentRoot());
    } catch (const std::exception& e) {
        m_err << "busline: cannot draw: " << e.what() << '\n';
        return 1;
    }
    UiPainter painter;
    // The font atlas's pixels live on in the texture made from them; its own copies go, and
    // so does the font file it was baked from (the glyphs' places and sizes stay).
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    FontTexture fontTexture;
    ImGui::GetIO().Fonts->ClearTexData();
    ImGui::GetIO().Fonts->ClearInputData();
    // Every shader is compiled by now: the driver's compiler lets go of the several megabytes
    // it keeps for the next one (its library of built-in functions).
    glReleaseShaderCompiler();
    FrameThrottle throttle;
    Minimap minimap;
    Dashboard dashboard;
    ServiceOverlay overlay(session.ads(), session.consent());
    InputRouter input(engine);
    SoundPlayer sound(engine, m_options.content, m_err);
    std::ofstream soundMarks;
    if (m_options.soundMarks) {
        soundMarks.open(*m_options.soundMarks);
        if (!soundMarks) {
            m_err << "busline: cannot write " << m_options.soundMarks->string() << '\n';
            return 1;
        }
    }
    std::optional<LevelDriver> autodriver;
    if (m_options.autodrive) autodriver.emplace();

    if (std::string err = session.start(m_options.scene); !err.empty()) {
        m_err << "busline: the game cannot start: " << err << '\n';
        return 1;
    }

    FrameTimes frames;
    size_t nextKey = 0;
    std::stable_sort(m_options.keys.begin(), m_options.keys.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
    auto handle = [&](const SDL_Event& event) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_QUIT) engine.quit();
        if (event.type == SDL_KEYDOWN && !event.key.repeat && !painter.typing()) {
            if (event.key.keysym.sym == SDLK_m) minimap.shown = !minimap.shown;
            if (event.key.keysym.sym == SDLK_n) minimap.whole = !minimap.whole;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
            fullscreen = !fullscreen;
            SDL_SetWindowFullscreen(w.window(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            // The toggle is the player's choice too: the next start keeps it.
            if (chosenWindow) {
                chosenWindow->fullscreen = fullscreen;
                WindowChoice::storeFullscreen(engine.store(), fullscreen);
            }
        }
        if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.setApplicationPaused(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                engine.setApplicationPaused(false);
        }
        // A full-screen ad or the consent form takes the keys and the pointer from the game.
        if (overlay.covering()) {
            if (event.type == SDL_KEYDOWN && !event.key.repeat) overlay.key(event.key.keysym.sym);
            if (event.type != SDL_KEYUP && event.type != SDL_MOUSEBUTTONUP) return;
        }
        input.handle(event, painter);
    };
    const bool scripted = !m_options.keys.empty() || m_options.screenshot.has_value();
    double frameClock = 0;
    auto last = SteadyClock::now();
    int frameIndex = 0;
    while (!engine.quitRequested()) {
        auto frameStart = SteadyClock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            handle(event);
        double real = secondsSince(last);
        last = SteadyClock::now();
        // A scripted run (keys, a screenshot) counts each frame as one frame time, so its keys
        // land on the same frames however busy the machine is; its clock is not the game's,
        // so a key after a pause, with the game's time stopped, still comes.
        const double step = scripted ? m_options.frameTime : real;
        input.drive(painter, step);
        engine.runFrame(step);
        frameClock += step;
        if (autodriver) autodriver->step();
        // A choice made in the settings takes effect at once.
        if (chosenWindow) {
            if (const auto wanted = WindowChoice::setting(engine.store());
                !(wanted == *chosenWindow)) {
                w.setMode(wanted.fullscreen, wanted.width, wanted.height);
                chosenWindow = wanted;
                fullscreen = wanted.fullscreen;
            }
        }
        if (m_options.untilComplete) {
            double now = engine.clock().gameTime;
            LevelOutcome outcome = levelOutcome();
            if (outcome == LevelOutcome::complete) {
                m_out << "level complete at " << now << " s of game time\n";
                return 0;
            }
            if (outcome == LevelOutcome::failed) {
                m_err << "busline: --until-complete: the level failed at " << now
                      << " s of game time\n";
                return 1;
            }
            if (now > *m_options.untilComplete) {
                m_err << "busline: --until-complete: no completion panel within "
                      << *m_options.untilComplete << " s of game time\n";
                return 1;
            }
        }
        // Scripted keys go in as soon as their time has come, before this frame is drawn.
        for (; nextKey < m_options.keys.size() && m_options.keys[nextKey].at <= frameClock;
             ++nextKey) {
            std::vector<SDL_Event> typed = keyEvents(m_options.keys[nextKey].key);
            if (typed.empty())
                m_err << "busline: --keys: no key named '" << m_options.keys[nextKey].key << "'\n";
            for (const SDL_Event& e : typed)
                handle(e);
        }

        int drawableWidth = 0, drawableHeight = 0;
        SDL_GL_GetDrawableSize(w.window(), &drawableWidth, &drawableHeight);
        renderer->draw(engine, drawableWidth, drawableHeight);

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ImVec2 display = ImGui::GetIO().DisplaySize;
        const bool covered = overlay.covering();
        const glm::vec2 window{display.x, display.y};
        const glm::vec4 area = overlay.canvasArea(window);
        dashboard.paint(input, area, painter.font());
        painter.paint(engine, window, !covered, area, overlay.bannerRects(window));
        minimap.paint(engine, area);
        overlay.paint({display.x, display.y});
        SaveNotice::paint(engine.store(), {display.x, display.y});
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        if (soundMarks.is_open())
            soundMarks << engine.clock().gameTime << ' ' << sound.framesMixed() << '\n';
        if (m_options.quitAfter && engine.clock().gameTime >= *m_options.quitAfter) {
            m_out << "quit at " << engine.clock().gameTime << " s of game time\n";
            return 0;
        }

        if (m_options.screenshot && frameClock >= m_options.screenshotAfter) {
            std::string err =
                Screenshot::save(*m_options.screenshot, drawableWidth, drawableHeight);
            if (!err.empty()) {
                m_err << "busline: " << err << '\n';
                return 1;
            }
            m_out << "screenshot " << m_options.screenshot->string() << " at " << frameClock
                  << " s on the frame clock, " << engine.clock().gameTime << " s of game time\n";
            return 0;
        }
        SDL_GL_SwapWindow(w.window());
        throttle.frameSent();
        // Vertical sync as the quality asks (a frame report measures without it).
        if (const auto* quality = engine.system<bl::QualitySettings>();
            quality && !measuring && quality->vSyncCount != swapInterval) {
            swapInterval = quality->vSyncCount;
            SDL_GL_SetSwapInterval(swapInterval);
        }

        ++frameIndex;
        if (measuring && frameIndex > kWarmUpFrames) {
            frames.add(secondsSince(frameStart), renderer->drawCalls(), renderer->trianglesDrawn());
            if (static_cast<int>(frames.count()) >= m_options.reportFrames) {
                m_out << frames.report(drawableWidth, drawableHeight) << ", "
                      << renderer->instancesDrawn() << " shapes\n";
                return 0;
            }
        }
        // Without vsync holding it back, the loop keeps to the game's frame rate. A run whose
        // sound is captured keeps scripted frames to real time, so the capture sounds as played.
        int fps = FrameCapChoice::frameRate(engine.store(), engine.targetFrameRate());
        double frame = fps > 0 ? 1.0 / fps : 0;
        if (soundMarks.is_open() && !m_options.keys.empty()) frame = m_options.frameTime;
        if (!measuring && frame > 0) {
            double rest = frame - secondsSince(frameStart);
            if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        }
    }
    if (std::string unsaved = session.unsavedProgress(); !unsaved.empty()) {
        m_err << "busline: " << unsaved << '\n';
        return 1;
    }
    return 0;
}

}  // namespace busline
