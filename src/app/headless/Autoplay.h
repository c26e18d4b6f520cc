#pragma once

#include <iosfwd>
#include <string>

#include "app/headless/GameSession.h"

namespace busline {

// Plays a level from its load to its end as a player would, with the autopilot at the wheel,
// printing one line per notable event. Runs on the virtual clock.
class Autoplay {
public:
    // Game seconds after which a level that has not ended counts as failed.
    static constexpr double kGiveUpAfter = 900;

    Autoplay(GameSession& session, std::ostream& out, double frameTime);

    // Exit code: 0 once the level completed, 1 with the reason printed otherwise.
    int playCity(int level);

private:
    // Runs frames until the condition holds; false when the level ended otherwise first.
    template <class Condition>
    bool runUntil(Condition done, const char* waitingFor);
    void say(const std::string& line);
    int fail(const std::string& reason);

    GameSession& m_session;
    std::ostream& m_out;
    double m_frameTime;
    std::string m_failure;
};

}  // namespace busline
