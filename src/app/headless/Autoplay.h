#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "app/headless/AutoplayRun.h"
#include "app/headless/CommandLine.h"
#include "app/headless/GameSession.h"
#include "platform/core/Reflection.h"

namespace busline {

struct ModeRoute;
class LevelDriver;

// Plays the game as a player would, printing one line per notable step, on the virtual clock:
// a city or parking level from the main menu to its end with the autopilot at the wheel, or a
// tour of the garage.
class Autoplay : AutoplayRun {
public:
    // Game seconds after which a level that has not ended counts as failed.
    static constexpr double kGiveUpAfter = 900;

    Autoplay(GameSession& session, std::ostream& out, double frameTime);
    using AutoplayRun::watchWith;

    // Exit code: 0 once the run did what it set out to do, 1 with the reason printed otherwise.
    int play(const Options::Autoplay& what);
    // From the main menu through the garage, the mode choice and the level button to the end
    // of the level: "city" or "parking".
    int playLevel(std::string_view mode, int level);
    // From the main menu through the mode choice and the scripted level screen to the end of
    // the scripted level, and on through its next button.
    int playScripted(int level);
    static bool knowsMode(std::string_view mode);
    // Through the garage: browse both ways round, fail a purchase, buy a bus with exactly
    // enough coins (earned for the tour when the save has too few) and select it.
    int tourMenu();

private:
    int playLevel(const ModeRoute& route, int level);
    // From the main menu into the mode's level scene, until the autopilot drives; false with
    // the reason kept otherwise.
    bool enterLevel(const ModeRoute& route, int level, LevelDriver& driver);
    // Watches the level to its completion panel.
    int playToCompletion(const ModeRoute& route, LevelDriver& driver);
    // The open world's tour: three stops and a refuel for coins, then Home.
    int tourOpenWorld(LevelDriver& driver);
    // One line with the coins and, while a fuel system is alive, the fuel.
    void sayWallet(const std::string& event);
    bool failed(const std::string& reason);
    // Runs frames until the condition holds; false when `trouble` names a reason to stop first
    // or the game-time limit passes.
    template <class Condition, class Trouble>
    bool runFrames(Condition done, Trouble trouble, const char* waitingFor);
    // Runs level frames until the condition holds; false when the level ended otherwise first.
    template <class Condition>
    bool runUntil(Condition done, const char* waitingFor);
    // Runs menu frames until the condition holds, at most some game seconds.
    template <class Condition>
    bool runMenuUntil(Condition done, double seconds, const char* waitingFor);
    // Presses the active button whose click list calls that operation (with that argument).
    bool pressBound(const std::string& operation, const bl::Json& argument, const char* what);
    bool press(const bl::ObjectHandle& button, const char* what);
    // Main menu to the garage, with the bus on display reported.
    bool openGarage();
    // On to the mode choice, with the bus on display selected.
    bool openModeChoice();
    void sayGarage(const char* step);
};

}  // namespace busline
