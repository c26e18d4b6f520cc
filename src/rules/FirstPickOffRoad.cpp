/*
 * Plays the pick-up scene of an off-road point and then returns the bus to the player. The
 * sequence first waits for the inherited black screen and cut-scene to finish, and only then
 * restores the engine, the drag and the driving controls.
 */
#include "rules/FirstPickOffRoad.h"

#include "hud/UiManager.h"
#include "platform/core/Activation.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

namespace busline {

void FirstPickOffRoad::describe(bl::Table<FirstPickOffRoad>& t) {
    t.field("pickupScene", &FirstPickOffRoad::pickupScene)
        .field("blackScreen", &FirstPickOffRoad::blackScreen)
        .field("sceneTime", &FirstPickOffRoad::sceneTime)
        .field("pickupPosition", &FirstPickOffRoad::pickupPosition);
}

bl::Sequence FirstPickOffRoad::PlayCutsceneSequence(bl::Handle<bl::VehicleController> carController,
                                                    bl::Handle<bl::RigidBody> playerRigidbody) {
    co_await BlackScreenThenCutScene(pickupScene);
    // The handles are read after the wait, so a bus that has gone meanwhile is skipped while the
    // controls still return.
    if (bl::VehicleController* vehicle = carController.get()) vehicle->StartEngine();
    if (bl::RigidBody* body = playerRigidbody.get()) body->drag = DefaultDrag;
    if (UiManager* ui = UiManager::instance.get()) bl::activate(ui->vehicleControlsCanvas);
}

}  // namespace busline
