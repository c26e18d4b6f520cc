#pragma once

#include <iosfwd>
#include <string>

#include "app/headless/AutoplayRun.h"

namespace busline {

// Plays the start-up as a first-time player would, from build index 0 to the main menu: the
// consent form accepted when it is asked, a profile saved unless one is stored, today's daily
// reward claimed when there is one, every full-screen ad watched to its end. Prints each step
// with the game time; exit status 0 once the main menu runs.
class StartupAutoplay : AutoplayRun {
public:
    StartupAutoplay(GameSession& session, std::ostream& out, double frameTime);
    using AutoplayRun::watchWith;
    int play();

private:
    // Runs frames until the active scene is that one, answering the consent form on the way.
    bool runUntilScene(const std::string& name, double seconds);
    bool runFor(double seconds);
    bool click(const std::string& path);
    bool type(const std::string& path, const std::string& text);
    bool playProfile();
    bool playDailyReward();
    std::string sceneName();
    int coins();

    bool m_consentAnswered = false;
};

}  // namespace busline
