/*
 * Holds the player's bus still and lets it go again by switching the driving controls, the engine
 * and the body's linear drag together. takeOver and handBack are a pair, and holdAtPoint builds on
 * takeOver and placeAt for a point's cut-scene. A missing bus or component skips its own step
 * only, so a null bus still has the controls switched.
 */
#include "rules/BusHandOff.h"

#include "hud/UiManager.h"
#include "platform/core/Activation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

namespace busline {

void BusHandOff::setDrag(bl::Object* bus, float drag) {
    if (auto* body = bus ? bus->get<bl::RigidBody>() : nullptr) body->drag = drag;
}

void BusHandOff::takeOver(bl::Object* bus, float brakingDrag) {
    if (UiManager* ui = UiManager::instance.get()) bl::deactivate(ui->vehicleControlsCanvas);
    if (auto* vehicle = bus ? bus->get<bl::VehicleController>() : nullptr) vehicle->KillEngine();
    setDrag(bus, brakingDrag);
}

void BusHandOff::handBack(bl::Object* bus) {
    if (auto* vehicle = bus ? bus->get<bl::VehicleController>() : nullptr) vehicle->StartEngine();
    // The drag becomes the fixed releasedDrag; the value the body had before takeOver is not kept.
    setDrag(bus, releasedDrag);
    if (UiManager* ui = UiManager::instance.get()) bl::activate(ui->vehicleControlsCanvas);
}

void BusHandOff::placeAt(bl::Object& bus, const bl::Object* spot) {
    if (!spot) return;
    bus.setPosition(spot->position());
    bus.setRotation(spot->rotation());
}

void BusHandOff::holdAtPoint(bl::Object& bus, bl::Component& point, const bl::Object* spot,
                             float brakingDrag) {
    takeOver(&bus, brakingDrag);
    if (auto* collider = point.object().get<bl::BoxCollider>()) collider->setEnabled(false);
    placeAt(bus, spot);
}

}  // namespace busline
