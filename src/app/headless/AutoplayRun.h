#pragma once

#include <iosfwd>
#include <string>

namespace busline {

class GameSession;

// What every automated run shares: the session it plays on the virtual clock, its frame time,
// and its printout, one line a step stamped with the game time.
class AutoplayRun {
protected:
    AutoplayRun(GameSession& session, std::ostream& out, double frameTime);

    void say(const std::string& line);
    // Prints why the run failed; the run's exit code.
    int fail(const std::string& reason);

    GameSession& m_session;
    std::ostream& m_out;
    double m_frameTime;
    std::string m_failure;
};

}  // namespace busline
