#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/vehicle/WaypointPath.h"

namespace bl {

class VehicleController;

// Drives the bus of its object along a WaypointPath through VehicleController::setInput:
// steers by pure pursuit towards a point ahead on the path, slows for corners and speed
// limits, brakes to a standstill at stop waypoints, waits their seconds and goes on, and stops
// for good at the end of an open path. It never drives while the engine is off: it holds the
// bus and carries on once the engine runs again.
class Autopilot : public Component {
public:
    ObjectHandle path;
    // When `path` is empty, the first object of this name in the loaded scenes.
    std::string pathName;
    float cruiseSpeedKmh = 40;
    bool active = true;

    // Stopped at the last waypoint of an open path.
    bool finished() const { return m_state == State::Finished; }
    // No progress along the path for 20 game seconds while the engine ran.
    bool stuck() const { return m_stalled >= kStuckSeconds; }
    // Standing at a stop waypoint.
    bool waiting() const { return m_state == State::Waiting; }
    // Metres along the route driven so far, and the route's length.
    float along() const { return m_along; }
    float routeLength() const { return m_route.shape.length(); }
    // Reads the path again and starts it over from wherever the bus is now.
    void Restart();

    void onDisabled() override;
    // Sets the vehicle's input before the world steps.
    void onPhysicsStep() override;

    static void describe(Table<Autopilot>& t) {
        t.field("path", &Autopilot::path)
            .field("pathName", &Autopilot::pathName)
            .field("cruiseSpeedKmh", &Autopilot::cruiseSpeedKmh)
            .field("active", &Autopilot::active)
            .operation("Restart", &Autopilot::Restart);
    }

    static constexpr float kStuckSeconds = 20;
    // How near a stop waypoint the bus must come to a standstill, metres.
    static constexpr float kStopRadius = 2;

private:
    enum class State { Driving, Waiting, Finished };
    struct Target {
        float along;
        float seconds;
        bool end;
        bool turn;  // the driving direction changes there
    };

    bool findRoute();
    void startOver();
    void letGo();
    Target nextTarget() const;
    float plannedSpeed(float toTarget) const;
    float steering(const VehicleController& car, float v) const;
    // The waypoint where the driving direction changes: the bus halts there.
    bool changesDirection(size_t i) const;
    // Where tracking may look up to: `ahead`, or the next change of direction before it.
    float trackedUpTo(float ahead) const;
    // The leg under the bus is driven backwards.
    bool reversing() const;

    Route m_route;
    ObjectHandle m_routeOf;
    double m_lookedFor = -1;  // game time of the last search by name
    bool m_tracking = false;
    bool m_driving = false;
    State m_state = State::Driving;
    float m_along = 0;
    float m_served = 0;    // stops up to here are done
    float m_turnedAt = 0;  // the last change of direction made; the bus stays past it
    float m_waitLeft = 0;
    float m_progressMark = 0;
    float m_stalled = 0;
};

}  // namespace bl
