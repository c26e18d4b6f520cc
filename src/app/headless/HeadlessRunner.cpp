/*
 * Plays the game without a window and turns the outcome into a process exit code. A script, when
 * there is one, is opened before the session is built, so an unreadable path ends the run before
 * the game exists. Control then takes one of four ways: startup autoplay, level autoplay, a
 * scripted console or a fixed run of frames. Whichever way gets to play hands its code to
 * `finish`, which looks for progress the session could not save.
 */
#include "app/headless/HeadlessRunner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/headless/Autoplay.h"
#include "app/headless/GameSession.h"
#include "app/headless/JsonMatch.h"
#include "app/headless/ScenarioConsole.h"
#include "app/headless/StartupAutoplay.h"

namespace busline {

HeadlessRunner::HeadlessRunner(Options options, std::ostream& out, std::ostream& err)
    : m_options(std::move(options)), m_out(out), m_err(err) {}

int HeadlessRunner::run() { return play(false); }

int HeadlessRunner::runDemo() {
    // The demo replaces a script named in the options, while a save file named there is kept.
    m_options.script = m_options.content / "demo.scn";
    if (!m_options.save) m_options.save = ":memory:";
    return play(true);
}

int HeadlessRunner::play(bool demo) {
    std::ifstream script;
    if (m_options.script) {
        std::error_code ec;
        // The type is asked first because some platforms open a folder as a stream without
        // complaint. The error-code form does not throw on a missing path; that case falls through
        // to the open below, where errno supplies the reason.
        const auto type = std::filesystem::status(*m_options.script, ec).type();
        if (type == std::filesystem::file_type::directory) {
            m_err << "busline: cannot read the script " << m_options.script->string()
                  << ": it is a folder, not a script file\n";
            return 1;
        }
        script.open(*m_options.script);
        if (!script) {
            m_err << "busline: cannot read the script " << m_options.script->string() << ": "
                  << std::strerror(errno) << '\n';
            return 1;
        }
    }

    GameSession session(
        {m_options.save, m_options.content, &m_err, m_options.settings, m_options.date, false});
    bl::Engine& engine = session.engine();
    engine.setVirtualClock(true);
    // Autoplay wins over a script: with both given, the script has been opened but is not run.
    // Both autoplays receive the session before `start` has been called on it.
    if (m_options.autoplay && m_options.autoplay->mode == "startup") {
        const int code = StartupAutoplay(session, m_out, m_options.frameTime).play();
        return finish(session, code);
    }
    if (m_options.autoplay) {
        const int code = Autoplay(session, m_out, m_options.frameTime).play(*m_options.autoplay);
        return finish(session, code);
    }
    if (std::string err = session.start(m_options.scene); !err.empty()) {
        m_err << "busline: the game cannot start: " << err << '\n';
        return 1;
    }

    if (m_options.script) {
        ConsoleSettings settings;
        settings.frameTime = m_options.frameTime;
        settings.echoComments = demo;
        settings.errors = &m_err;
        settings.source = m_options.script->string();
        ScenarioConsole console(engine, session.registry(), m_out, settings);
        const int code = console.run(script);
        return finish(session, code);
    }

    int frames = 0;
    // A quit request ends the loop early, so the count reported below can be under the limit.
    while (frames < kFramesWithoutScript && !engine.quitRequested()) {
        engine.runFrame(m_options.frameTime);
        ++frames;
    }
    m_out << jsonText({{"command", "run"},
                       {"ok", true},
                       {"frames", frames},
                       {"scene", engine.activeScene().name()},
                       {"gameTime", engine.clock().gameTime},
                       {"realTime", engine.clock().realTime}})
          << '\n';
    return finish(session, 0);
}

int HeadlessRunner::finish(GameSession& session, int code) {
    const std::string unsaved = session.unsavedProgress();
    if (unsaved.empty()) return code;
    m_err << "busline: " << unsaved << '\n';
    // A failure code from the run is kept as it is; only a 0 is turned into 1.
    return code == 0 ? 1 : code;
}

}  // namespace busline
