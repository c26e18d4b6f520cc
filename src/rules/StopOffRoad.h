#pragma once

#include "platform/core/Reflection.h"
#include "rules/OffRoadPoint.h"

namespace busline {

// The drop-off point of an off-road level, where it is won: after the point's black screen the
// drop-off cut-scene plays and the level is completed. The bus stays braked with its engine off.
class StopOffRoad : public OffRoadPoint {
public:
    bl::ObjectHandle lastScene;
    bl::ObjectHandle dropPosition;

    static void describe(bl::Table<StopOffRoad>& t);

private:
    const bl::ObjectHandle& spot() const override { return dropPosition; }
    bool mayFire() override;
    // The drop-off needs neither the controller nor the body: the bus stays as it was held.
    bl::Sequence PlayCutsceneSequence(bl::Handle<bl::VehicleController>,
                                      bl::Handle<bl::RigidBody>) override;
};

}  // namespace busline
