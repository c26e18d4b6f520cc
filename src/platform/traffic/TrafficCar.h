#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"
#include "platform/traffic/TrafficManager.h"

namespace bl {

class Polyline;

// An AI car: a kinematic body driven along its lane, easing to a stop when the bus or the car
// ahead is within the manager's safe distance. At the end of an open lane it is removed; on a
// loop it goes round again.
class TrafficCar : public Component {
public:
    Handle<TrafficManager> manager;
    int lane = 0;
    float distance = 0;  // along the lane, metres
    float speed = 0;     // m/s
    static constexpr float kLength = 4.2f;
    static constexpr float kWidth = 1.8f;
    float length = kLength;
    float width = kWidth;

    void onEnabled() override;
    void onDisabled() override;
    // Moves the car before the world steps, while the manager is active.
    void onPhysicsStep() override;
    // Puts the object at its distance along the lane, facing along it.
    void place(const Polyline& shape);
    // The same with the lane's point at its distance already at hand.
    void place(const Polyline& shape, const glm::vec3& at);
    // Far from the bus: counting its way along the lane, not moved, its body asleep.
    bool asleep() const { return m_asleep; }

    static void describe(Table<TrafficCar>& t) {
        t.field("manager", &TrafficCar::manager)
            .field("lane", &TrafficCar::lane)
            .field("distance", &TrafficCar::distance)
            .field("speed", &TrafficCar::speed);
    }

private:
    void setAsleep(bool asleep);

    bool m_asleep = false;
};

}  // namespace bl
