#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/vehicle/Polyline.h"

namespace bl {

class RigidBody;
class TrafficCar;

// Runs the AI traffic: which lanes the cars follow, how many there may be, how fast they go
// and how they keep clear of each other and of the bus (the object tagged "Player"). Cars
// move only while the manager is active; a TrafficSpawner puts them on the lanes.
class TrafficManager : public Component {
public:
    std::vector<ObjectHandle> lanes;  // objects with a WaypointPath
    int carLimit = 6;
    float minGap = 12;       // metres of clear lane a new car needs around it
    float safeDistance = 8;  // a car stops when something is this close ahead in its lane
    float speedKmh = 30;
    // Cars farther than this from the bus, metres, sleep: they count their way along the lane
    // as before, so they meet the bus where they would have, but stand unmoved with their
    // bodies asleep until the bus comes this near where they stand or should be. 0 keeps every
    // car awake.
    float sleepDistance = 400;

    // Lane `index` as a route, read once, or null when there is no such lane or it has no
    // length.
    const Polyline* lane(int index);
    // The clear road ahead of a car, to the next car of its lane or to the bus, metres.
    float clearAhead(const TrafficCar& car);
    // Whether a new car fits at distance `along` of a lane.
    bool roomAt(int lane, float along);
    size_t carCount();
    // Whether a car should be awake with its lane place at `spot`: the bus is near that or
    // where the car stands. With no bus every car is awake.
    bool keepsAwake(const TrafficCar& car, glm::vec3 spot);
    // The active object tagged "Player", looked for at most once a second while missing.
    Object* player();

    static void describe(Table<TrafficManager>& t) {
        t.field("lanes", &TrafficManager::lanes)
            .field("carLimit", &TrafficManager::carLimit)
            .field("minGap", &TrafficManager::minGap)
            .field("safeDistance", &TrafficManager::safeDistance)
            .field("speedKmh", &TrafficManager::speedKmh)
            .field("sleepDistance", &TrafficManager::sleepDistance);
    }

private:
    friend class TrafficCar;
    void join(TrafficCar& car);
    void leave(TrafficCar& car);
    float gapToBus(const Object& bus, const TrafficCar& car);
    // The bus's body, kept from one call to the next.
    const RigidBody* bodyOf(const Object& bus);

    std::vector<Polyline> m_shapes;
    std::vector<ObjectHandle> m_shapesOf;
    std::vector<Handle<TrafficCar>> m_cars;
    ObjectHandle m_player;
    Handle<RigidBody> m_playerBody;
    double m_lookedForPlayer = -1;
};

}  // namespace bl
