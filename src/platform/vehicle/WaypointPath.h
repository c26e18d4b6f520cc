#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/vehicle/Polyline.h"

namespace bl {

struct WaypointInfo {
    glm::vec3 position{0.0f};
    float stopSeconds = 0;
    float speedLimitKmh = 0;
    bool reverse = false;  // the leg to the next waypoint is driven backwards
};

// A path read from the scene: its shape, and what to do at each of the shape's points.
struct Route {
    Polyline shape;
    std::vector<WaypointInfo> waypoints;  // one a point of the shape
};

// A route for the autopilot or a traffic lane: the object's children, in order, are its
// waypoints; each may carry a Waypoint saying to stop there or how fast to go on.
class WaypointPath : public Component {
public:
    // The last waypoint leads back to the first.
    bool loop = false;

    // The route under a path object, in world space. Waypoints in the same place as the one
    // before count once, keeping the longer stop. An object without a WaypointPath is read the
    // same way, as an open path.
    static Route routeOf(const Object& path);

    static void describe(Table<WaypointPath>& t) { t.field("loop", &WaypointPath::loop); }
};

}  // namespace bl
