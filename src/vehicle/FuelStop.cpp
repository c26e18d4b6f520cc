/*
 * Holds the player's bus at a fuel stop while a refill is chosen and played out. Entering the
 * trigger parks the bus, stops its engine, hides the driving controls and opens the panel. Either
 * choice then starts a sequence that asks AdvancedFuelSystem for fuel, plays the scene, hands the
 * bus back and, after a cooldown, turns the trigger on again.
 */
#include "vehicle/FuelStop.h"

#include "hud/UiManager.h"
#include "platform/core/Activation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "state/LevelHost.h"
#include "state/SceneVocabulary.h"
#include "vehicle/AdvancedFuelSystem.h"

namespace busline {

namespace {

// A null bus or one without a rigid body is ignored.
void setDrag(bl::Object* bus, float drag) {
    if (auto* body = bus ? bus->get<bl::RigidBody>() : nullptr) body->drag = drag;
}

}  // namespace

void FuelStop::describe(bl::Table<FuelStop>& t) {
    t.field("fuelScene", &FuelStop::fuelScene)
        .field("refilPanel", &FuelStop::refilPanel)
        .field("positionPlayer", &FuelStop::positionPlayer)
        .field("sceneTime", &FuelStop::sceneTime, &FuelStop::setSceneTime)
        .field("coinRefil", &FuelStop::coinRefil)
        .field("adRefil", &FuelStop::adRefil)
        .operation("CashRefillFuel", &FuelStop::CashRefillFuel)
        .operation("RefillOnAd", &FuelStop::RefillOnAd);
}

std::string FuelStop::setSceneTime(float seconds) {
    // Written as a negated comparison so that NaN is refused along with negative numbers; 0 is
    // accepted.
    if (!(seconds >= 0)) return "the refuelling scene cannot play for a negative time";
    sceneTime = seconds;
    return {};
}

void FuelStop::onTriggerEntered(bl::Object& other) {
    if (!other.compareTag(SceneVocabulary::PlayerTag)) return;
    // This drag stays on the bus until handBack replaces it.
    setDrag(&other, heldDrag);
    if (auto* vehicle = other.get<bl::VehicleController>()) vehicle->KillEngine();
    if (UiManager* ui = UiManager::instance.get()) bl::deactivate(ui->vehicleControlsCanvas);
    if (bl::Object* spot = positionPlayer.get()) {
        other.setPosition(spot->position());
        other.setRotation(spot->rotation());
    }
    // A refill puts the two choices away; each arrival brings them back, or the panel of a
    // later visit would hold the bus with nothing to press.
    showChoices(true);
    bl::activate(refilPanel);
    // The bus now stands at the stop, so the trigger is switched off to keep it from firing again.
    // Only the end of a refill sequence switches it back on.
    setColliderEnabled(false);
}

void FuelStop::CashRefillFuel() { start(CoinRefill()); }
void FuelStop::RefillOnAd() { start(AdRefillFuel()); }

bl::Sequence FuelStop::CoinRefill() {
    // Without a fuel system the panel stays open and only the bus is given back.
    if (AdvancedFuelSystem* fuel = AdvancedFuelSystem::instance.get()) {
        fuel->TryRefuelWithCoins();
        co_await PlayFuelScene();
    }
    handBack();
    // The bus already has its engine and controls back here, which gives it the cooldown to drive
    // clear before the trigger is live.
    co_await bl::seconds(cooldownSeconds);
    setColliderEnabled(true);
}

// Unlike CoinRefill, this plays the scene, and so closes the panel, even without a fuel system.
bl::Sequence FuelStop::AdRefillFuel() {
    if (AdvancedFuelSystem* fuel = AdvancedFuelSystem::instance.get()) fuel->TryRefuelWithAd();
    co_await PlayFuelScene();
    handBack();
    co_await bl::seconds(cooldownSeconds);
    setColliderEnabled(true);
}

bl::Sequence FuelStop::PlayFuelScene() {
    bl::activate(fuelScene);
    // Hidden before the wait, so a second refill cannot be started from the buttons while the
    // scene plays.
    showChoices(false);
    co_await bl::seconds(sceneTime);
    bl::deactivate(fuelScene);
    bl::deactivate(refilPanel);
}

void FuelStop::showChoices(bool shown) {
    if (bl::Button* b = coinRefil.get()) b->object().setActive(shown);
    if (bl::Button* b = adRefil.get()) b->object().setActive(shown);
}

// The controls return first, whether or not a bus is found. The bus comes from the running
// open-world level, not from the object that entered the trigger, so in another mode its drag and
// engine are left as they are.
void FuelStop::handBack() {
    if (UiManager* ui = UiManager::instance.get()) bl::activate(ui->vehicleControlsCanvas);
    LevelHost* world = LevelHost::playing(Modes::OpenWorld);
    bl::Object* bus = world ? world->levelBus().get() : nullptr;
    if (!bus) return;
    setDrag(bus, 0.01f);
    if (auto* vehicle = bus->get<bl::VehicleController>()) vehicle->StartEngine();
}

void FuelStop::setColliderEnabled(bool enabled) {
    if (auto* collider = object().get<bl::BoxCollider>()) collider->setEnabled(enabled);
}

}  // namespace busline
