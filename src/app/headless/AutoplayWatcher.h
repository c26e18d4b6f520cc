#pragma once

#include <string>

namespace busline {

// The moments of a level run that show what the game is: a front end that draws the run
// takes its pictures at them.
enum class AutoplayMoment {
    dailyReward,
    mainMenu,
    garage,
    levelLoaded,    // the opening cut-scene plays
    engineStarted,  // the autopilot has the wheel
    stopReached,
    boarding,
    lastStop,
    completed,  // the completion panel shows
};

// Follows an automated run besides its printout. It only looks: a run plays the same with or
// without one.
class AutoplayWatcher {
public:
    virtual ~AutoplayWatcher() = default;
    // A line of the run, as printed, without its time stamp.
    virtual void said(const std::string& line) = 0;
    virtual void reached(AutoplayMoment moment) = 0;
    // After each frame the run has advanced the game by.
    virtual void frameRun() = 0;
};

}  // namespace busline
