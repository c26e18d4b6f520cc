#pragma once

#include <iosfwd>

#include "app/headless/CommandLine.h"

namespace busline {

class GameSession;

// Runs the game without a window on the virtual clock: a scenario script through the console,
// or a fixed number of frames without one.
class HeadlessRunner {
public:
    // Frames run when no script is given: ten seconds at the default frame time.
    static constexpr int kFramesWithoutScript = 300;

    HeadlessRunner(Options options, std::ostream& out, std::ostream& err);

    // Runs as the options say; returns the process's exit code.
    int run();
    // Plays content/demo.scn with its comments shown; saved data stays in memory unless the
    // options name a save file.
    int runDemo();

private:
    int play(bool demo);
    // The run's exit code, made a failure when what it wrote could not all be saved.
    int finish(GameSession& session, int code);

    Options m_options;
    std::ostream& m_out;
    std::ostream& m_err;
};

}  // namespace busline
