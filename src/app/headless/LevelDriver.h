#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/vehicle/Autopilot.h"

namespace busline {

class City_Mode_Gameplay;
class LevelHost;
class UiManager;

// Drives whichever level is loaded the way a player would, for the headless autoplay and the
// desktop's unattended runs: skips the opening, presses the hand-over (the instruction panel's
// button, the engine-start button) and, once the engine runs, puts the autopilot on the
// level's route. It asks the level's host for the bus and the record, so every mode drives
// through the same steps; a mode with another kind of route adds it to `routeOf`. The scripted
// city has no host: its opening plays through to the start button, which hands the bus over.
class LevelDriver {
public:
    using Say = std::function<void(std::string_view)>;

    explicit LevelDriver(Say say = nullptr) : m_say(std::move(say)) {}

    // Before a frame: the next steps a player would take now. Starts over when another level
    // has loaded. True while the autopilot drives.
    bool step();

    bool driving() const { return m_pilot.get() != nullptr; }
    bl::Autopilot* pilot() const { return m_pilot.get(); }
    bl::ObjectHandle bus() const { return m_bus; }
    // Why the level cannot be driven on; empty while nothing stands in the way.
    const std::string& problem() const { return m_problem; }

    // The path the level's route follows, or empty when the level has none.
    static bl::ObjectHandle routeOf(const LevelHost& host);

private:
    void startOver();
    bool stepScripted(City_Mode_Gameplay& city);
    bool drive(bl::Object& bus, const bl::ObjectHandle& route);
    bool pressOnce(bool& done, const bl::ObjectHandle& button, const char* what);
    void say(std::string_view line) const;

    Say m_say;
    bl::Handle<LevelHost> m_host;
    bl::Handle<City_Mode_Gameplay> m_city;
    bl::ObjectHandle m_bus;
    bl::Handle<bl::Autopilot> m_pilot;
    std::string m_problem;
    bool m_skipped = false;
    bool m_handedOver = false;
    bool m_instructionPressed = false;
    bool m_enginePressed = false;
};

}  // namespace busline
