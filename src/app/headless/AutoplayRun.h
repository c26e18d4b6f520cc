#pragma once

#include <iosfwd>
#include <string>

#include "app/headless/AutoplayWatcher.h"

namespace busline {

class GameSession;

// What every automated run shares: the session it plays on the virtual clock, its frame time,
// and its printout, one line a step stamped with the game time.
class AutoplayRun {
public:
    // Someone to tell of each line, moment and frame besides the printout (none by default).
    void watchWith(AutoplayWatcher* watcher) { m_watcher = watcher; }

protected:
    AutoplayRun(GameSession& session, std::ostream& out, double frameTime);

    void say(const std::string& line);
    // Prints why the run failed; the run's exit code.
    int fail(const std::string& reason);
    void mark(AutoplayMoment moment);
    // Advances the game one frame of that many seconds.
    void runFrame(double seconds);

    GameSession& m_session;
    std::ostream& m_out;
    double m_frameTime;
    std::string m_failure;
    AutoplayWatcher* m_watcher = nullptr;
};

}  // namespace busline
