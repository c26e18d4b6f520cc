/*
 * Plays the gate cut-scene once the player's bus enters the trigger on the gate's level. The
 * trigger handler brakes the bus and cuts its engine at once, then starts a sequence that covers
 * the screen, moves the bus, shows the scene, closes the barriers and finally returns control. The
 * sequence holds the bus and its parts by handle and looks each up again when it needs it.
 */
#include "rules/ExtraTrigger.h"

#include "hud/UiManager.h"
#include "modes/GameManager.h"
#include "platform/core/Activation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "rules/BusHandOff.h"
#include "state/SceneVocabulary.h"

namespace busline {

namespace {

// Makes a barrier solid; an unset handle or an object without a box collider is passed over.
void enableCollider(const bl::ObjectHandle& barrier) {
    if (auto* collider = barrier ? barrier->get<bl::BoxCollider>() : nullptr)
        collider->setEnabled(true);
}

}  // namespace

void ExtraTrigger::describe(bl::Table<ExtraTrigger>& t) {
    t.field("middleCutScene", &ExtraTrigger::middleCutScene)
        .field("gateBarrierLeft", &ExtraTrigger::gateBarrierLeft)
        .field("gateBarrierRight", &ExtraTrigger::gateBarrierRight)
        .field("player_Position", &ExtraTrigger::player_Position);
}

void ExtraTrigger::onTriggerEntered(bl::Object& other) {
    if (!other.compareTag(SceneVocabulary::PlayerTag)) return;
    GameManager* city = GameManager::instance.get();
    // Leaving here, before the collider is touched, keeps the trigger armed in the other levels.
    if (!city || city->selectedLevel != gateLevel) return;
    auto* rb = other.get<bl::RigidBody>();
    auto* carController = other.get<bl::VehicleController>();
    // With its collider off the trigger cannot start a second sequence while the first one runs.
    if (auto* collider = object().get<bl::BoxCollider>()) collider->setEnabled(false);
    if (rb) rb->drag = stopDrag;
    if (carController) carController->KillEngine();
    // Handles rather than pointers go in, because the sequence runs for 5 + 26 = 31 seconds and
    // the bus may be destroyed in that time.
    start(HandleCutscene(other.handle(), bl::Handle<bl::RigidBody>(rb),
                         bl::Handle<bl::VehicleController>(carController)));
}

bl::Sequence ExtraTrigger::HandleCutscene(bl::ObjectHandle player, bl::Handle<bl::RigidBody> rb,
                                          bl::Handle<bl::VehicleController> carController) {
    if (UiManager* ui = UiManager::instance.get()) {
        bl::deactivate(ui->vehicleControlsCanvas);
        bl::activate(ui->blackAnimation);
    }
    co_await bl::seconds(blackSeconds);

    // The marker's world pose becomes the bus's pose under its parent: for a bus at the top of
    // the scene that is exactly the marker.
    if (bl::Object* bus = player.get(); bus && player_Position) {
        bus->setLocalPosition(player_Position->position());
        bus->setLocalRotation(player_Position->rotation());
    }
    // The cover goes only after the bus has been moved, so the jump to the marker stays hidden.
    if (UiManager* ui = UiManager::instance.get()) bl::deactivate(ui->blackAnimation);
    bl::activate(middleCutScene);
    co_await bl::seconds(cutSceneSeconds);

    bl::deactivate(middleCutScene);
    // The barriers turn solid before the engine and controls come back, so the player cannot drive
    // through them first.
    enableCollider(gateBarrierLeft);
    enableCollider(gateBarrierRight);
    if (UiManager* ui = UiManager::instance.get()) bl::activate(ui->vehicleControlsCanvas);
    if (bl::RigidBody* body = rb.get()) body->drag = BusHandOff::releasedDrag;
    if (bl::VehicleController* vehicle = carController.get()) vehicle->StartEngine();
}

}  // namespace busline
