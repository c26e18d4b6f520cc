#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace bl {
class RigidBody;
class VehicleController;
}  // namespace bl

namespace busline {

// What the off-road pick-up and drop-off points share: the bus that drives in is stopped, its
// controls hidden, the point switched off (it fires once) and the bus set at the point's spot
// in the same frame; then the point's own sequence runs. Something tagged as the bus that
// cannot drive (no vehicle controller or no physics body) leaves the point armed.
class OffRoadPoint : public bl::Component {
public:
    bl::ObjectHandle blackScreen;  // this point's own, not the flow controller's
    float sceneTime = 15;          // seconds the cut-scene plays

    static constexpr double BlackScreenDelay = 2.5;
    static constexpr float HighDrag = 100.0f;

    void onTriggerEntered(bl::Object& other) override;

protected:
    // Where the bus is set.
    virtual const bl::ObjectHandle& spot() const = 0;
    // Whether the point may fire now; the bus is still untouched.
    virtual bool mayFire() { return true; }
    virtual bl::Sequence PlayCutsceneSequence(bl::Handle<bl::VehicleController> carController,
                                              bl::Handle<bl::RigidBody> playerRigidbody) = 0;
    // The first two steps of both sequences: the point's black screen for BlackScreenDelay,
    // then the cut-scene for sceneTime.
    bl::Sequence BlackScreenThenCutScene(bl::ObjectHandle cutScene);

private:
    void PreparePlayerForCutscene(bl::VehicleController& carController,
                                  bl::RigidBody& playerRigidbody);
};

}  // namespace busline
