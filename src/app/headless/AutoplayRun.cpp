/*
 * Gives an automated run its printout, frame stepping and failure exit, acting on the session or
 * stream first and telling the watcher, when one is set, afterwards.
 */
#include "app/headless/AutoplayRun.h"

#include <cstdio>
#include <ostream>

#include "app/headless/GameSession.h"
#include "platform/core/Engine.h"

namespace busline {

AutoplayRun::AutoplayRun(GameSession& session, std::ostream& out, double frameTime)
    : m_session(session), m_out(out), m_frameTime(frameTime) {}

void AutoplayRun::say(const std::string& line) {
    char stamp[32];
    // Seven columns with two decimals: 12.5 game seconds print as 12.50 padded with two spaces,
    // and lines stay aligned up to 9999.99.
    std::snprintf(stamp, sizeof stamp, "[%7.2f] ", m_session.engine().clock().gameTime);
    m_out << stamp << line << '\n';
    if (m_watcher) m_watcher->said(line);
}

void AutoplayRun::mark(AutoplayMoment moment) {
    if (m_watcher) m_watcher->reached(moment);
}

void AutoplayRun::runFrame(double seconds) {
    m_session.engine().runFrame(seconds);
    if (m_watcher) m_watcher->frameRun();
}

int AutoplayRun::fail(const std::string& reason) {
    say("FAILED: " + reason);
    return 1;
}

}  // namespace busline
