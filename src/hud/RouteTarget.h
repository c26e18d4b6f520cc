#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace bl {
class Object;
}

namespace busline {

// Where a level's route goes next, read from the level's own objects, in any mode: its stops
// (objects tagged "Lock"), its pick-up point (an object with a PickUpPassenger) and its finish
// (tagged "Finish"), taken in the order the level's route (its first WaypointPath) passes them;
// without a route, the nearest first. A stop is done once the bus has been in it and left it;
// a pick-up point or a finish once its trigger is switched off. A stop beside a finish (its
// terminus shelter) counts as the finish.
class RouteTarget {
public:
    enum class Kind { Stop, PickUp, Finish };
    struct Found {
        Kind kind;
        glm::vec3 position;
    };

    RouteTarget() = delete;

    // The next open target of the level under `level`, seen from `from`; none once every one
    // is done.
    static std::optional<Found> next(const bl::Object& level, glm::vec3 from);
    // The level being played: the first active child of the object holding the levels.
    static const bl::Object* activeLevel(const bl::Object& levels);
};

}  // namespace busline
