/*
 * Runs a vehicle's fuel tank: it burns fuel while the engine runs, draws the gauge and warning
 * light, and refills the tank over time. Each frame either refuels or burns, then switches off the
 * engine of a dry tank and counts down the coin warning. The two buttons and the rewarded-video
 * action all lead to StartRefueling, and the frame loop ends the refuel once the tank is full.
 * currentFuel and isRefueling tie these steps together, while the engine state lives in the
 * vehicle controller.
 */
#include "vehicle/AdvancedFuelSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hud/UiManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Activation.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleController.h"
#include "services/AdsManager.h"
#include "state/SaveRules.h"

namespace busline {

// The first live system to be created takes this; later ones leave it alone while it is still set.
bl::Handle<AdvancedFuelSystem> AdvancedFuelSystem::instance;

void AdvancedFuelSystem::describe(bl::Table<AdvancedFuelSystem>& t) {
    t.field("maxFuel", &AdvancedFuelSystem::maxFuel, &AdvancedFuelSystem::setMaxFuel)
        .field("currentFuel", &AdvancedFuelSystem::currentFuel, &AdvancedFuelSystem::setCurrentFuel)
        .field("baseConsumption", &AdvancedFuelSystem::baseConsumption)
        .field("speedConsumptionMultiplier", &AdvancedFuelSystem::speedConsumptionMultiplier)
        .field("rpmEfficiencyCurve", &AdvancedFuelSystem::rpmEfficiencyCurve)
        .field("refuelTime", &AdvancedFuelSystem::refuelTime, &AdvancedFuelSystem::setRefuelTime)
        .field("isRefueling", &AdvancedFuelSystem::isRefueling)
        .field("refuelRate", &AdvancedFuelSystem::refuelRate)
        .field("fuelSlider", &AdvancedFuelSystem::fuelSlider)
        .field("fuelFillImage", &AdvancedFuelSystem::fuelFillImage)
        .field("normalFuelColor", &AdvancedFuelSystem::normalFuelColor)
        .field("lowFuelColor", &AdvancedFuelSystem::lowFuelColor)
        .field("criticalFuelColor", &AdvancedFuelSystem::criticalFuelColor)
        .field("lowFuelLight", &AdvancedFuelSystem::lowFuelLight)
        .field("lowFuelThreshold", &AdvancedFuelSystem::lowFuelThreshold)
        .field("criticalFuelThreshold", &AdvancedFuelSystem::criticalFuelThreshold)
        .field("fuelEmptySound", &AdvancedFuelSystem::fuelEmptySound)
        .field("refuelSound", &AdvancedFuelSystem::refuelSound)
        .field("hasPlayedEmptySound", &AdvancedFuelSystem::hasPlayedEmptySound)
        .field("coinRefuelButton", &AdvancedFuelSystem::coinRefuelButton)
        .field("adRefuelButton", &AdvancedFuelSystem::adRefuelButton)
        .field("refuelCoinCost", &AdvancedFuelSystem::refuelCoinCost,
               &AdvancedFuelSystem::setRefuelCoinCost)
        .field("notEnoughCoinsWarning", &AdvancedFuelSystem::notEnoughCoinsWarning)
        .field("warningDisplayTime", &AdvancedFuelSystem::warningDisplayTime,
               &AdvancedFuelSystem::setWarningDisplayTime)
        .field("warningTimer", &AdvancedFuelSystem::warningTimer)
        .field("carController", &AdvancedFuelSystem::carController)
        .operation("TryRefuelWithCoins", &AdvancedFuelSystem::TryRefuelWithCoins)
        .operation("TryRefuelWithAd", &AdvancedFuelSystem::TryRefuelWithAd)
        .operation("StartRefueling", &AdvancedFuelSystem::StartRefueling)
        .operation("StopRefueling", &AdvancedFuelSystem::StopRefueling)
        .operation("UpdateUI", &AdvancedFuelSystem::UpdateUI);
}

std::string AdvancedFuelSystem::setMaxFuel(float units) {
    // The gauge and the refuel rate divide by the tank's size.
    if (!(units > 0)) return "a tank holds more than 0 units";
    // The negated test above also turns away NaN.
    maxFuel = units;
    return {};
}

// The upper bound is the present maxFuel, so raise that first: 150 is refused while the tank size
// is 100.
std::string AdvancedFuelSystem::setCurrentFuel(float units) {
    if (units < 0 || units > maxFuel) return "the tank holds from 0 up to maxFuel units";
    currentFuel = units;
    return {};
}

std::string AdvancedFuelSystem::setRefuelTime(float seconds) {
    if (seconds < 0) return "a refuel cannot take a negative time (0 fills the tank at once)";
    refuelTime = seconds;
    return {};
}

std::string AdvancedFuelSystem::setRefuelCoinCost(int coins) {
    // A negative price would pay the player for each refuel.
    if (coins < 0) return "a refuel cannot cost less than 0 coins";
    refuelCoinCost = coins;
    return {};
}

std::string AdvancedFuelSystem::setWarningDisplayTime(float seconds) {
    if (seconds < 0) return "the warning cannot show for a negative time";
    warningDisplayTime = seconds;
    return {};
}

// Prepares what the later callbacks rely on: the shared instance, the controller on the same
// object, the refuel rate and the button listeners. 100 units over 5 s gives a rate of 20 units
// per second.
void AdvancedFuelSystem::onCreate() {
    if (!instance) instance = handle<AdvancedFuelSystem>();
    if (auto* vehicle = object().get<bl::VehicleController>()) {
        carController = vehicle->handle<bl::VehicleController>();
    }
    // A refuel time of 0 fills the tank within one frame.
    refuelRate = refuelTime > 0 ? maxFuel / refuelTime : std::numeric_limits<float>::infinity();
    // The listeners capture a handle rather than `this`, so a press after this component is gone
    // finds nothing and does nothing.
    const bl::Handle<AdvancedFuelSystem> self = handle<AdvancedFuelSystem>();
    if (bl::Button* b = coinRefuelButton.get()) {
        coinListener = b->addListener([self] {
            if (AdvancedFuelSystem* fuel = self.get()) fuel->TryRefuelWithCoins();
        });
    }
    if (bl::Button* b = adRefuelButton.get()) {
        adListener = b->addListener([self] {
            if (AdvancedFuelSystem* fuel = self.get()) fuel->TryRefuelWithAd();
        });
    }
}

void AdvancedFuelSystem::onFirstFrame() {
    // Each start is with a full tank, replacing any currentFuel set beforehand.
    currentFuel = maxFuel;
    UpdateUI();
}

// Fuel changes before the shutoff check. A refuel begun on an empty tank has therefore added fuel
// in a frame with game time before the check could stop the engine it has just started.
void AdvancedFuelSystem::onFrame() {
    if (isRefueling) {
        HandleRefueling();
    } else {
        HandleFuelConsumption();
    }
    HandleAutoEngineShutoff();
    HandleWarningTimer();
}

// Uses the listener values kept from onCreate to detach from buttons that may outlive this
// component.
void AdvancedFuelSystem::onDestroyed() {
    if (bl::Button* b = coinRefuelButton.get()) b->removeListener(coinListener);
    if (bl::Button* b = adRefuelButton.get()) b->removeListener(adListener);
}

// The curve scales the whole burn, idle part included. With a base of 0.5, a multiplier of 0.5 and
// 60 km/h the sum is 0.5 + 0.3 = 0.8 units per second; a curve value of 1.5 makes it 1.2.
float AdvancedFuelSystem::burnPerSecond(float speedKmh, float rpmShare) const {
    const float factor = rpmEfficiencyCurve.evaluate(rpmShare);
    return factor * (baseConsumption + speedKmh * speedConsumptionMultiplier / 100);
}

void AdvancedFuelSystem::HandleFuelConsumption() {
    const bl::VehicleController* vehicle = carController.get();
    // No controller, a stopped engine or a dry tank burns nothing, and the gauge is not redrawn.
    if (!vehicle || !vehicle->engineRunning || currentFuel <= 0) return;
    // A controller without a maximum has no meaningful share; it burns as at idle.
    const float share = vehicle->maxEngineRpm > 0 ? vehicle->engineRpm / vehicle->maxEngineRpm : 0;
    const float dt = static_cast<float>(clock().deltaTime);
    // Stopping at exactly 0 keeps the gauge in range and lets the shutoff step recognise a dry
    // tank.
    currentFuel = std::max(0.0f, currentFuel - burnPerSecond(vehicle->speedKmh(), share) * dt);
    UpdateUI();
}

void AdvancedFuelSystem::HandleRefueling() {
    // The refuel ends in the frame after the one that filled the tank, as this test comes before
    // the adding.
    if (currentFuel >= maxFuel) {
        StopRefueling();
        return;
    }
    const float dt = static_cast<float>(clock().deltaTime);
    // Nothing is added in a frame without game time, however fast the rate.
    if (dt > 0) currentFuel = std::min(maxFuel, currentFuel + refuelRate * dt);
    UpdateUI();
}

// Redraws everything from the current percentage and can be called at any time. The slider takes a
// share from 0 to 1, while the thresholds are percentages.
void AdvancedFuelSystem::UpdateUI() {
    const float p = GetFuelPercentage();
    if (bl::Slider* slider = fuelSlider.get()) slider->setValueSilently(p / 100);
    if (bl::Image* fill = fuelFillImage.get()) {
        // The critical level is tested first, since a percentage below it would normally pass the
        // low test as well.
        fill->color = p <= criticalFuelThreshold ? criticalFuelColor
                      : p <= lowFuelThreshold    ? lowFuelColor
                                                 : normalFuelColor;
    }
    if (p <= criticalFuelThreshold) {
        // On during the middle half of every second of game time.
        const double t = clock().gameTime;
        // A triangle wave with a period of one second: at t = 0.5 it is 1 and the light is on, at
        // t = 0.1 it is 0.2 and the light is off. The blinking needs UpdateUI to be called
        // repeatedly.
        bl::setActive(lowFuelLight, 1 - std::abs(std::fmod(2 * t, 2.0) - 1) > 0.5);
    } else {
        bl::setActive(lowFuelLight, p <= lowFuelThreshold);
    }
}

// Only begins the refuel; HandleRefueling adds the fuel in later frames. A second call during a
// refuel, or one on a full tank, changes nothing.
void AdvancedFuelSystem::StartRefueling() {
    if (isRefueling || currentFuel >= maxFuel) return;
    isRefueling = true;
    if (UiManager* ui = UiManager::instance.get()) bl::activate(ui->filling_Fuel);
    if (bl::AudioSource* sound = refuelSound.get(); sound && !sound->isPlaying()) sound->Play();
    showRefuelButtons(false);
    // A dry tank had its engine switched off, so it has to be started again here.
    setEngineRunning(true);
}

// Leaves the engine and the refuel buttons as they are.
void AdvancedFuelSystem::StopRefueling() {
    isRefueling = false;
    if (UiManager* ui = UiManager::instance.get()) bl::deactivate(ui->filling_Fuel);
    if (bl::AudioSource* sound = refuelSound.get(); sound && sound->isPlaying()) sound->Stop();
}

void AdvancedFuelSystem::TryRefuelWithCoins() {
    // Tested before any payment, so a full tank costs nothing.
    if (currentFuel >= maxFuel) return;
    bl::KeyStore& store = engine().store();
    if (!SaveRules::canAfford(SaveRules::coins(store), refuelCoinCost)) {
        if (notEnoughCoinsWarning) {
            bl::activate(notEnoughCoinsWarning);
            // Another failed attempt restarts the countdown instead of adding to it.
            warningTimer = warningDisplayTime;
        }
        return;
    }
    // The price is taken through the shared balance rule as a negative amount.
    SaveRules::addCoins(store, -refuelCoinCost);
    StartRefueling();
}

void AdvancedFuelSystem::TryRefuelWithAd() {
    if (currentFuel >= maxFuel) return;
    if (AdsManager::instance) {
        AdsManager::instance->ShowRewardedVideoAdFuel();
    } else {
        // Without an ad facade no video can be shown, so the tank is filled at once.
        currentFuel = maxFuel;
        UpdateUI();
    }
    StartRefueling();
    // After a direct fill StartRefueling returns early because the tank is full, so the engine
    // must be started separately.
    setEngineRunning(true);
}

void AdvancedFuelSystem::HandleAutoEngineShutoff() {
    if (currentFuel <= 0) {
        // With the engine already off there is nothing left to do, so a dry tank is handled once
        // and not in every frame.
        if (!engineRunning()) return;
        setEngineRunning(false);
        // If the engine is started again on the same empty tank it is stopped again, but the sound
        // is not repeated.
        if (!hasPlayedEmptySound) {
            if (bl::AudioSource* sound = fuelEmptySound.get()) {
                sound->Play();
                hasPlayedEmptySound = true;
                showRefuelButtons(true);
            }
        }
    } else {
        // Any fuel in the tank re-arms the reaction: a refuel restarts the engine itself, so
        // waiting for an engine-off moment would leave the next dry tank without its buttons.
        hasPlayedEmptySound = false;
    }
}

// A timer at or below 0 means no warning is counting down. The panel is hidden in the frame where
// the timer crosses 0, measured in frame time.
void AdvancedFuelSystem::HandleWarningTimer() {
    if (warningTimer <= 0) return;
    warningTimer -= static_cast<float>(clock().deltaTime);
    if (warningTimer <= 0) bl::deactivate(notEnoughCoinsWarning);
}

// A missing controller counts as a stopped engine, so the shutoff step has nothing to do without a
// vehicle.
bool AdvancedFuelSystem::engineRunning() const {
    const bl::VehicleController* vehicle = carController.get();
    return vehicle && vehicle->engineRunning;
}

void AdvancedFuelSystem::setEngineRunning(bool running) {
    if (bl::VehicleController* vehicle = carController.get()) vehicle->engineRunning = running;
}

// Switches the buttons' whole objects on or off; either button may be absent.
void AdvancedFuelSystem::showRefuelButtons(bool shown) {
    if (bl::Button* b = coinRefuelButton.get()) b->object().setActive(shown);
    if (bl::Button* b = adRefuelButton.get()) b->object().setActive(shown);
}

}  // namespace busline
