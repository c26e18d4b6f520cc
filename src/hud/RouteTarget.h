#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/vehicle/Polyline.h"

namespace bl {
class CutScene;
}

namespace busline {

// Where a level's route goes next, read from the level's own objects, in any mode: its stops
// (objects tagged "Lock"), its pick-up point (an object with a PickUpPassenger) and its finish
// (tagged "Finish"), taken in the order the level's route (its first WaypointPath) passes them;
// without a route, the nearest first. A stop is done once the bus has been in it and left it;
// a pick-up point or a finish once its trigger is switched off; one that is not active does
// not count. A stop is done too once the bus has stood in it with its doors open (serveHeld):
// a bus standing there, or pulling away, has nothing left to do at it. A stop beside a finish (its
// terminus shelter) counts as the finish.
//
// The level's places, route and cut-scenes are read once, when it is built for a level: a
// level's content comes with its scene. Each question then only looks at those few objects.
class RouteTarget {
public:
    enum class Kind { Stop, PickUp, Finish };
    struct Found {
        Kind kind;
        glm::vec3 position;
    };

    explicit RouteTarget(bl::Object& level);

    // The level it was built for; empty once that is gone.
    const bl::Object* level() const { return m_level.get(); }
    // The next open target, seen from `from`; none once every one is done.
    std::optional<Found> next(glm::vec3 from);
    // The stops the bus is in now (their lock is down) are done from now on.
    void serveHeld();
    // One of the level's own cut-scenes (a boarding) is playing.
    bool filming() const;
    // The way on the ground from `from` to a target at `to` along the level's route: `from`,
    // the route's corners in between (backwards when the target lies behind), the route's
    // point beside the target, the target. Straight there when the level has no route or
    // `from` lies far off it (out in a field).
    std::vector<glm::vec3> wayTo(glm::vec3 from, glm::vec3 to) const;

    // The level being played: the first active child of the object holding the levels.
    static bl::Object* activeLevel(bl::Object& levels);

private:
    struct Place {
        Kind kind;
        bl::ObjectHandle object;
        // Where it lies along the route, kept while its object stays where it was.
        float along = 0;
        uint32_t alongVersion = 0;
        bool alongKnown = false;
        bool served = false;
    };
    void gather(bl::Object& o, std::vector<glm::vec3>& finishes, bool& routed);
    float alongRoute(Place& place, const bl::Object& o, glm::vec3 at);

    bl::ObjectHandle m_level;
    std::vector<Place> m_places;
    std::vector<bl::Handle<bl::CutScene>> m_cutScenes;
    bl::Polyline m_route;
    // The route's point beside the last target the way was asked to: a target stays where it
    // is for many frames, and finding it walks the whole route.
    mutable glm::vec3 m_endFor{0.0f};
    mutable float m_end = 0;
    mutable bool m_endKnown = false;
};

}  // namespace busline
