#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace bl {
class RigidBody;
class VehicleController;
}  // namespace bl

namespace busline {

// The gate cut-scene in the middle of the eleventh city level's route: the bus is stopped behind
// the black transition, set at its marker, the cut-scene plays, and the two gate barriers become
// solid before driving resumes. Fires once; idle in every other level.
class ExtraTrigger : public bl::Component {
public:
    bl::ObjectHandle middleCutScene;
    bl::ObjectHandle gateBarrierLeft;
    bl::ObjectHandle gateBarrierRight;
    bl::ObjectHandle player_Position;

    // The city level index whose route has the gate.
    static constexpr int gateLevel = 10;
    static constexpr float stopDrag = 50.0f;
    static constexpr double blackSeconds = 5;
    static constexpr double cutSceneSeconds = 26;

    void onTriggerEntered(bl::Object& other) override;

    static void describe(bl::Table<ExtraTrigger>& t);

private:
    bl::Sequence HandleCutscene(bl::ObjectHandle player, bl::Handle<bl::RigidBody> rb,
                                bl::Handle<bl::VehicleController> carController);
};

}  // namespace busline
