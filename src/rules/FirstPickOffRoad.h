#pragma once

#include "platform/core/Reflection.h"
#include "rules/BusHandOff.h"
#include "rules/OffRoadPoint.h"

namespace busline {

// The pick-up point of an off-road level: after the point's black screen the pick-up
// cut-scene plays, and driving resumes.
class FirstPickOffRoad : public OffRoadPoint {
public:
    bl::ObjectHandle pickupScene;
    bl::ObjectHandle pickupPosition;

    static constexpr float DefaultDrag = BusHandOff::releasedDrag;

    static void describe(bl::Table<FirstPickOffRoad>& t);

private:
    const bl::ObjectHandle& spot() const override { return pickupPosition; }
    bl::Sequence PlayCutsceneSequence(bl::Handle<bl::VehicleController> carController,
                                      bl::Handle<bl::RigidBody> playerRigidbody) override;
};

}  // namespace busline
