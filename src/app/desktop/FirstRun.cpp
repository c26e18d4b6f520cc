/*
 * Plays the start-up and then a city level on the autopilot, printing how it goes and saving
 * pictures of its moments drawn offscreen. run() sets up the window, session and drawing, then
 * hands this object to both autoplays as their watcher. Moments reach reached(), which takes a
 * picture at once or queues it, and frameRun() takes the queued ones when they fall due. The
 * pictures' pixels are kept in memory until the contact sheet is laid out from them. The session
 * and drawing are run()'s locals, borrowed through pointers that are cleared before it returns.
 */
#include "app/desktop/FirstRun.h"

// This has to come before the OpenGL header, which declares the functions called below only when
// it is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>

#include "app/desktop/GlWindow.h"
#include "app/desktop/Minimap.h"
#include "app/desktop/Renderer.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/ServiceOverlay.h"
#include "app/desktop/UiPainter.h"
#include "app/headless/Autoplay.h"
#include "app/headless/GameSession.h"
#include "app/headless/StartupAutoplay.h"
#include "hud/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleController.h"
#include "state/LevelHost.h"
#include "state/SaveRules.h"

namespace busline {

namespace {

// The pictures of a run: the moment, the file's name, the caption on the contact sheet, and
// the seconds after the moment when the picture is taken (the scene settles, the bus moves).
struct Shot {
    AutoplayMoment moment;
    const char* file;
    const char* caption;
    double after;
};

// A shot with no delay is drawn inside reached() itself; the others wait in m_pending. Together
// with kPullingIn a whole run gives at most eight pictures.
constexpr Shot kShots[] = {
    {AutoplayMoment::dailyReward, "daily-reward", "The daily reward", 0},
    {AutoplayMoment::mainMenu, "main-menu", "The main menu", 0},
    {AutoplayMoment::garage, "garage", "The garage", 0},
    {AutoplayMoment::levelLoaded, "opening", "City level 1 opens", 0},
    {AutoplayMoment::engineStarted, "driving", "On the road", 6},
    {AutoplayMoment::boarding, "boarding", "Passengers boarding", 6},
    {AutoplayMoment::completed, "complete", "Level complete", 4},
};

// The last stop dims the screen for its cut-scene at once: its picture is taken as the bus
// pulls in, this many metres before the route's end.
constexpr Shot kPullingIn = {AutoplayMoment::lastStop, "last-stop", "Pulling in to the last stop",
                             0};
// With a route of 2500 m the picture is taken once the bus is past 2460 m.
constexpr float kPullingInMetres = 40;

// Game seconds between plain progress lines when the printout is no terminal.
constexpr double kPlainProgressEvery = 20;
// Game seconds between rewrites of the progress line on a terminal.
constexpr double kTerminalProgressEvery = 0.5;
// Real seconds of frames a picture still due after the run may wait for.
constexpr double kLastPicturesWithin = 10;

// The last stop has none: its picture comes from the distance to go (kPullingIn).
const Shot* shotOf(AutoplayMoment moment) {
    for (const Shot& s : kShots) {
        if (s.moment == moment) return &s;
    }
    // Callers take null to mean that this moment has no picture of its own.
    return nullptr;
}

// Minutes are not split into hours and part seconds are dropped: 125.9 gives 2:05 and 3600 gives
// 60:00. Negative times show as 0:00.
std::string clockText(double seconds) {
    const int whole = static_cast<int>(std::max(0.0, seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

}  // namespace

// What draws the pictures: the window's renderer and painters, over the run's session.
struct FirstRun::Drawing {
    // Building this needs the window's OpenGL context. It borrows the session's ads and consent,
    // so it must go before the session does.
    Renderer renderer;
    UiPainter painter;
    Minimap minimap;
    ServiceOverlay overlay;

    explicit Drawing(GameSession& session)
        : renderer(session.loader().contentRoot()), overlay(session.ads(), session.consent()) {}
};

FirstRun::FirstRun(Options options, std::ostream& out, std::ostream& err, bool terminal)
    : m_options(std::move(options)), m_out(out), m_err(err), m_terminal(terminal) {}

std::string FirstRun::stamp() const {
    return m_session ? clockText(m_session->engine().clock().gameTime) : std::string("0:00");
}

// A progress line on a terminal has no line end, so it is wiped before a whole line takes its
// place. The flag is set only for a terminal, which keeps the escape codes out of a redirected
// printout.
void FirstRun::print(const std::string& line) {
    if (m_progressOnScreen) m_out << "\r\033[K";
    m_progressOnScreen = false;
    m_out << line << '\n' << std::flush;
}

// The time is padded to six characters and followed by two spaces, so the text starts in the ninth
// column, where take() lines up its own lines.
void FirstRun::said(const std::string& line) {
    char head[16];
    std::snprintf(head, sizeof head, "%6s  ", stamp().c_str());
    print(head + line);
}

// Besides choosing pictures, the moments bracket the drive: the purse is noted when the level
// loads, so that sayCompletion() can tell what was earned, and progress is shown from the engine's
// start to completion. It needs m_session, which run() sets before either autoplay starts.
void FirstRun::reached(AutoplayMoment moment) {
    bl::Engine& engine = m_session->engine();
    if (moment == AutoplayMoment::levelLoaded) m_coinsBefore = SaveRules::coins(engine.store());
    if (moment == AutoplayMoment::engineStarted) m_driving = true;
    if (moment == AutoplayMoment::completed) {
        m_driving = false;
        sayCompletion();
    }
    const Shot* shot = shotOf(moment);
    if (!shot) return;
    if (shot->after <= 0) {
        take(shot->file, shot->caption);
        return;
    }
    // The real clock: game time stands still under a completion or pause panel.
    m_pending.push_back({moment, engine.clock().realTime + shot->after});
}

// Due pictures are handled before the test of m_driving, because the completion picture falls due
// four seconds after completion has already cleared that flag.
void FirstRun::frameRun() {
    const double now = m_session->engine().clock().realTime;
    // The index moves on only when nothing was removed, as erasing brings the next entry to the
    // same place. The shot points into kShots, so it stays valid after its queue entry is gone.
    for (size_t i = 0; i < m_pending.size();) {
        if (m_pending[i].at <= now) {
            const Shot* shot = shotOf(m_pending[i].moment);
            m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
            if (shot) take(shot->file, shot->caption);
        } else {
            ++i;
        }
    }
    if (!m_driving) return;
    showProgress();
    LevelHost* host = LevelHost::current.get();
    bl::Object* bus = host ? host->levelBus().get() : nullptr;
    auto* pilot = bus ? bus->get<bl::Autopilot>() : nullptr;
    // Without the test for a route, a length of 0 would count as being within the last 40 m. The
    // condition holds on every frame of the approach, and take() drops the repeats.
    if (pilot && pilot->routeLength() > 0 &&
        pilot->routeLength() - pilot->along() < kPullingInMetres)
        take(kPullingIn.file, kPullingIn.caption);
}

void FirstRun::showProgress() {
    const double now = m_session->engine().clock().gameTime;
    const double every = m_terminal ? kTerminalProgressEvery : kPlainProgressEvery;
    // A negative m_progressShown lets the first line out without waiting. The time is noted only
    // once there is a bus, so a call that finds none tries again on the next frame.
    if (m_progressShown >= 0 && now - m_progressShown < every) return;
    LevelHost* host = LevelHost::current.get();
    bl::Object* bus = host ? host->levelBus().get() : nullptr;
    if (!bus) return;
    m_progressShown = now;
    char line[160];
    int at = std::snprintf(line, sizeof line, "%6s  driving", stamp().c_str());
    // Speed, route and clock are each added only when their source exists; `at` carries the place
    // where the next part begins.
    if (auto* vehicle = bus->get<bl::VehicleController>())
        at += std::snprintf(line + at, sizeof line - static_cast<size_t>(at), ": %3.0f km/h",
                            static_cast<double>(vehicle->speedKmh()));
    if (auto* pilot = bus->get<bl::Autopilot>(); pilot && pilot->routeLength() > 0) {
        at += std::snprintf(line + at, sizeof line - static_cast<size_t>(at),
                            ", %.2f of %.2f km of the route", pilot->along() / 1000.0,
                            pilot->routeLength() / 1000.0);
    }
    if (TimeManager* timer = TimeManager::Instance.get()) {
        std::snprintf(line + at, sizeof line - static_cast<size_t>(at), ", %s left on the clock",
                      clockText(timer->currentTime).c_str());
    }
    if (m_terminal) {
        m_out << "\r\033[K" << line << std::flush;
        m_progressOnScreen = true;
    } else {
        print(line);
    }
}

// With 500 coins noted at loading and 740 now, the line reads 240 coins earned, 740 in the purse.
// Without a timer the times are left out and the coins still told.
void FirstRun::sayCompletion() {
    bl::Engine& engine = m_session->engine();
    const int coins = SaveRules::coins(engine.store());
    std::string line = "Level complete";
    if (TimeManager* timer = TimeManager::Instance.get()) {
        // As the completion panel has them: whole seconds taken, the rest of the level time left.
        const float taken = timer->secondsTaken();
        line += " in " + TimeManager::FormatTime(taken) + " of " +
                TimeManager::FormatTime(timer->totalLevelTime) + " (" +
                TimeManager::FormatTime(timer->totalLevelTime - taken) + " to spare)";
    }
    line += ": " + std::to_string(coins - m_coinsBefore) + " coins earned, " +
            std::to_string(coins) + " in the purse";
    said(line);
}

// Draws the current state once more at the picture's size, reads it back and saves it. It does
// nothing until run() has set m_drawing.
void FirstRun::take(const char* file, const char* caption) {
    if (!m_drawing) return;
    for (const Picture& p : m_pictures) {
        if (p.caption == caption) return;  // each moment once (a level may have stops)
    }
    Drawing& d = *m_drawing;
    bl::Engine& engine = m_session->engine();
    const glm::vec2 size{kWidth, kHeight};
    // The scene goes first and the widgets over it. The pixels are read only after ImGui's draw
    // data has been rendered, or the picture would lack the HUD, the minimap and the overlay.
    d.renderer.draw(engine, kWidth, kHeight);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // The pictures show the screen as it is; nothing here takes the pointer.
    const glm::vec4 area = d.overlay.canvasArea(size);
    d.painter.paint(engine, size, false, area, d.overlay.bannerRects(size));
    d.minimap.paint(engine, area);
    d.overlay.paint(size);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    Picture picture;
    picture.caption = caption;
    char name[64];
    // The number follows the order of saving: with two pictures saved, the garage becomes
    // 03-garage.png.
    std::snprintf(name, sizeof name, "%02zu-%s.png", m_pictures.size() + 1, file);
    picture.file = m_folder / name;
    picture.pixels = Screenshot::read(kWidth, kHeight);
    // A failed write does not end the run: the reason waits in m_trouble for run() to report, and
    // the picture is not listed, so its number is used again.
    if (std::string err = Screenshot::write(picture.file, kWidth, kHeight, picture.pixels);
        !err.empty()) {
        m_trouble = err;
        return;
    }
    print("        picture: " + picture.file.filename().string());
    m_pictures.push_back(std::move(picture));
}

// An empty path means failure, with the reason in m_trouble. A folder the user names may already
// exist; otherwise a new one is made under the temporary folder.
std::filesystem::path FirstRun::pictureFolder() {
    std::error_code ec;
    if (m_options.pictures) {
        std::filesystem::create_directories(*m_options.pictures, ec);
        if (ec || !std::filesystem::is_directory(*m_options.pictures)) {
            m_trouble = "cannot make the folder " + m_options.pictures->string() + ": " +
                        (ec ? ec.message() : "it is no folder");
            return {};
        }
        return std::filesystem::absolute(*m_options.pictures, ec);
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/busline-first-run-XXXXXX";
    // mkdtemp replaces the X's in the string itself, so afterwards `pattern` is the new folder's
    // name.
    if (!mkdtemp(pattern.data())) {
        m_trouble = "cannot make a folder for the pictures (" + pattern + ")";
        return {};
    }
    return pattern;
}

// Lays the pictures out in a grid, drawn with ImGui into the window's back buffer and read from
// there. It uses the painter's font, so run() calls it while m_drawing is still set. An empty
// result means the sheet was written.
std::string FirstRun::writeContactSheet(const std::filesystem::path& file) {
    const int count = static_cast<int>(m_pictures.size());
    if (count == 0) return "there are no pictures to lay out";
    const int columns = count > 6 ? 4 : 3;
    // Rounds up so that a part-filled row counts: seven pictures in four columns give (7 + 3) / 4
    // = 2 rows.
    const int rows = (count + columns - 1) / columns;
    const float margin = 12, title = 44, caption = 30;
    // The margins stand between the columns and at both edges, five of them for four columns.
    const float cellWidth =
        (kWidth - margin * static_cast<float>(columns + 1)) / static_cast<float>(columns);
    const float cellHeight = cellWidth * kHeight / kWidth;
    const int sheetHeight =
        static_cast<int>(std::ceil(title + static_cast<float>(rows) * (cellHeight + caption) +
                                   margin * static_cast<float>(rows)));

    std::vector<GLuint> textures(m_pictures.size());
    glGenTextures(count, textures.data());
    // The rows are packed RGB. OpenGL's default of 4 would expect padding after rows whose byte
    // length is no multiple of four and slant the picture; reading back below needs the same
    // setting.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kWidth, kHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     m_pictures[i].pixels.data());
        // Mipmaps keep the small copies sharp instead of speckled.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.11f, 0.12f, 0.14f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    ImFont* font = m_drawing->painter.font();
    const ImU32 white = IM_COL32(240, 240, 240, 255), grey = IM_COL32(200, 204, 210, 255);
    list->AddText(font, 28, {margin, 8}, white, "Busline: city level 1 on the autopilot");
    for (int i = 0; i < count; ++i) {
        // In four columns, index 5 falls in column 1 of row 1, the second place of the second row.
        const int column = i % columns, row = i / columns;
        const float x = margin + static_cast<float>(column) * (cellWidth + margin);
        const float y = title + static_cast<float>(row) * (cellHeight + caption + margin);
        // The pictures' rows run from the bottom, as OpenGL read them.
        list->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(textures[i])), {x, y},
                       {x + cellWidth, y + cellHeight}, {0, 1}, {1, 0});
        const std::string label =
            std::to_string(i + 1) + "  " + m_pictures[static_cast<size_t>(i)].caption;
        list->AddText(font, 22, {x + 2, y + cellHeight + 4}, grey, label.c_str());
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The sheet fills the top of the window; OpenGL counts rows from the bottom.
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) *
                                      static_cast<size_t>(sheetHeight) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // For a sheet 600 high in a window 1080 high, reading starts at row 480. The sheet must be no
    // taller than the window.
    glReadPixels(0, kHeight - sheetHeight, kWidth, sheetHeight, GL_RGB, GL_UNSIGNED_BYTE,
                 pixels.data());
    // The draw list holds only the textures' names, so they have to live until the draw data has
    // been rendered.
    glDeleteTextures(count, textures.data());
    return Screenshot::write(file, kWidth, sheetHeight, pixels);
}

// The order matters: SDL's drivers are chosen before the window opens, the window's context exists
// before the drawing is built, and both pointers are set before the autoplays begin to report.
int FirstRun::run() {
    // Drawn offscreen, so no display and no X server is needed; sound is not played.
    const std::pair<const char*, const char*> drivers[] = {{"SDL_VIDEODRIVER", "offscreen"},
                                                           {"SDL_AUDIODRIVER", "dummy"}};
    for (const auto& [name, driver] : drivers) {
        // A driver already named in the environment is kept.
        const char* value = std::getenv(name);
        // An empty value would have SDL try every driver, a display's among them.
        if (!value || !*value) setenv(name, driver, 1);
    }
    m_folder = pictureFolder();
    if (m_folder.empty()) {
        m_err << "busline: " << m_trouble << '\n';
        return 1;
    }
    GlWindow window;
    if (std::string err = window.open(kWidth, kHeight, false); !err.empty()) {
        m_err << "busline: " << err << '\n';
        return 1;
    }
    print(
        "Busline without a display: city level 1 from the start-up, played on the autopilot "
        "and drawn offscreen.");
    GameSession session({m_options.save ? m_options.save : ":memory:", m_options.content, nullptr,
                         m_options.settings, m_options.date, false});
    m_session = &session;
    bl::Engine& engine = session.engine();
    engine.setVirtualClock(true);
    // Declared after the session, so it is destroyed first; the optional lets a failed
    // construction be caught here while the drawing outlives the try block.
    std::optional<Drawing> drawing;
    try {
        drawing.emplace(session);
    } catch (const std::exception& e) {
        m_err << "busline: cannot draw: " << e.what() << '\n';
        return 1;
    }
    m_drawing = &*drawing;
    ImGui_ImplOpenGL3_CreateDeviceObjects();

    // The printout is the watcher's; the runs' own lines would repeat it.
    std::ostream silent(nullptr);
    StartupAutoplay startup(session, silent, m_options.frameTime);
    startup.watchWith(this);
    int code = startup.play();
    // A failed start-up skips the level but not the pictures, and its code is still what the run
    // returns unless some trouble overrides it.
    if (code == 0) {
        Autoplay level(session, silent, m_options.frameTime);
        level.watchWith(this);
        // Levels count from 0 here, so this is the one the captions call city level 1.
        code = level.playLevel("city", 0);
    }
    // Pictures still due (the completion panel settling) come after some more frames.
    const double until = engine.clock().realTime + kLastPicturesWithin;
    // The autoplays have ended, so the frames are run and watched by hand. The longest delay, 6
    // seconds, fits within the 10 allowed, and the limit ends the wait in any case.
    while (!m_pending.empty() && engine.clock().realTime < until) {
        engine.runFrame(m_options.frameTime);
        frameRun();
    }
    // A run that failed on the way still lays out what it saw, to show where it stopped.
    if (!m_pictures.empty() && m_trouble.empty()) {
        const std::filesystem::path sheet = m_folder / "contact-sheet.png";
        if (std::string err = writeContactSheet(sheet); !err.empty()) m_trouble = err;
    }
    m_drawing = nullptr;
    m_session = nullptr;
    // Unsaved progress replaces an earlier trouble, as only one reason is printed. Either makes
    // the exit code 1, even when the level was completed.
    if (std::string unsaved = session.unsavedProgress(); !unsaved.empty()) m_trouble = unsaved;
    if (!m_trouble.empty()) {
        m_err << "busline: " << m_trouble << '\n';
        return 1;
    }
    if (m_pictures.empty()) return code;
    print("");
    print("Pictures of the run (" + std::to_string(m_pictures.size()) +
          " moments and contact-sheet.png side by side) are in " + m_folder.string());
    print("With a display, busline opens the game in its window.");
    return code;
}

}  // namespace busline
