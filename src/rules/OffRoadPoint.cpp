/*
 * Stops a bus that enters the trigger and hands it to the derived point's own sequence, which can
 * await the black-screen and cut-scene steps kept here.
 */
#include "rules/OffRoadPoint.h"

#include "platform/core/Activation.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "rules/BusHandOff.h"
#include "state/SceneVocabulary.h"

namespace busline {

void OffRoadPoint::onTriggerEntered(bl::Object& other) {
    if (!other.compareTag(SceneVocabulary::PlayerTag)) return;
    auto* carController = other.get<bl::VehicleController>();
    auto* playerRigidbody = other.get<bl::RigidBody>();
    // mayFire() is asked last because an override may claim the level's win, which a bus without
    // its parts must not do.
    if (!carController || !playerRigidbody || !mayFire()) return;
    PreparePlayerForCutscene(*carController, *playerRigidbody);
    // The sequence gets handles, not references, because it runs on over later frames.
    start(PlayCutsceneSequence(carController->handle<bl::VehicleController>(),
                               playerRigidbody->handle<bl::RigidBody>()));
}

void OffRoadPoint::PreparePlayerForCutscene(bl::VehicleController& carController, bl::RigidBody&) {
    BusHandOff::holdAtPoint(carController.object(), *this, spot().get(), HighDrag);
}

bl::Sequence OffRoadPoint::BlackScreenThenCutScene(bl::ObjectHandle cutScene) {
    bl::activate(blackScreen);
    co_await bl::seconds(BlackScreenDelay);

    bl::deactivate(blackScreen);
    bl::activate(cutScene);
    co_await bl::seconds(sceneTime);

    bl::deactivate(cutScene);
}

}  // namespace busline
