/*
 * Builds a Route from the children of a path object that are not being destroyed, taking each
 * one's position and, if it carries a Waypoint, its settings. Coinciding neighbours are folded
 * together before the polyline is built, so that the points and the waypoints correspond one to
 * one.
 */
#include "platform/vehicle/WaypointPath.h"

#include <algorithm>

#include "platform/vehicle/Waypoint.h"

namespace bl {

namespace {

// The longer stop wins and a limit of 0 leaves the earlier one standing: 5 s at 40 km/h merged
// with 0 s and no limit stays 5 s at 40 km/h.
void merge(WaypointInfo& into, const WaypointInfo& from) {
    into.stopSeconds = std::max(into.stopSeconds, from.stopSeconds);
    if (from.speedLimitKmh > 0) into.speedLimitKmh = from.speedLimitKmh;
    into.reverse = from.reverse;
}

}  // namespace

Route WaypointPath::routeOf(const Object& path) {
    const WaypointPath* settings = path.get<WaypointPath>();
    const bool loop = settings && settings->loop;
    Route route;
    for (const auto& child : path.children()) {
        if (child->dying()) continue;
        WaypointInfo info;
        info.position = child->position();
        if (const Waypoint* w = child->get<Waypoint>()) {
            info.stopSeconds = w->stopSeconds;
            info.speedLimitKmh = w->speedLimitKmh;
            info.reverse = w->reverse;
        }
        if (!route.waypoints.empty() &&
            Polyline::samePlace(route.waypoints.back().position, info.position)) {
            merge(route.waypoints.back(), info);
        } else {
            route.waypoints.push_back(info);
        }
    }
    auto& w = route.waypoints;
    // A loop closes itself, so a last waypoint lying on the first would only add a leg of no
    // length. The size check keeps a lone waypoint from being merged with itself and removed.
    if (loop && w.size() > 1 && Polyline::samePlace(w.back().position, w.front().position)) {
        merge(w.front(), w.back());
        w.pop_back();
    }
    std::vector<glm::vec3> points;
    for (const WaypointInfo& info : w)
        points.push_back(info.position);
    route.shape = Polyline(std::move(points), loop);
    // Keeps the two parts of the route in step when the points make no usable shape.
    if (route.shape.empty()) w.clear();
    return route;
}

}  // namespace bl
