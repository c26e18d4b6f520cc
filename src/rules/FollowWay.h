#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace busline {

// Walks (or drives) its object along waypoints at a steady speed, turning towards the next
// one, once or round and round. It moves the transform itself, not through physics.
class FollowWay : public bl::Component {
public:
    std::vector<bl::ObjectHandle> waypoints;
    float speed = 5;
    float rotationSpeed = 5;
    float waypointThreshold = 0.1f;
    bool loop = false;

    // Before the first frame: without waypoints it logs why and switches itself off.
    void onFirstFrame() override;
    void onFrame() override;

    int waypointIndex() const { return currentWaypointIndex; }

    static void describe(bl::Table<FollowWay>& t) {
        t.field("waypoints", &FollowWay::waypoints)
            .field("speed", &FollowWay::speed)
            .field("rotationSpeed", &FollowWay::rotationSpeed)
            .field("waypointThreshold", &FollowWay::waypointThreshold)
            .field("currentWaypointIndex", &FollowWay::currentWaypointIndex)
            .field("loop", &FollowWay::loop);
    }

private:
    int currentWaypointIndex = 0;
    bool m_reportedEmpty = false;
};

}  // namespace busline
