#pragma once

#include <string>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"

namespace bl {
class AudioSource;
class Image;
class Slider;
class VehicleController;
}  // namespace bl

namespace busline {

// The bus's fuel tank: burns fuel with road speed and engine revolutions while the engine
// runs, holds the engine off once the tank is dry, refuels for coins or a rewarded video, and
// drives the fuel gauge with its colour bands and warning light. Fuel is not saved: every
// level starts with a full tank.
class AdvancedFuelSystem : public bl::Component {
public:
    static bl::Handle<AdvancedFuelSystem> instance;

    float maxFuel = 100;
    float baseConsumption = 0.1f;
    float speedConsumptionMultiplier = 0.05f;
    // The burn factor by engine revolutions over their maximum.
    bl::AnimationCurve rpmEfficiencyCurve{{{0, 0.8f}, {0.5f, 1.0f}, {1.0f, 1.2f}}};
    float refuelTime = 5;
    bl::Handle<bl::Slider> fuelSlider;
    bl::Handle<bl::Image> fuelFillImage;
    bl::Color normalFuelColor{0, 1, 0, 1};
    bl::Color lowFuelColor{1, 0.92156863f, 0.015686275f, 1};
    bl::Color criticalFuelColor{1, 0, 0, 1};
    bl::ObjectHandle lowFuelLight;
    float lowFuelThreshold = 20;      // percent
    float criticalFuelThreshold = 5;  // percent
    bl::Handle<bl::AudioSource> fuelEmptySound;
    bl::Handle<bl::AudioSource> refuelSound;
    bl::Handle<bl::Button> coinRefuelButton;
    bl::Handle<bl::Button> adRefuelButton;
    int refuelCoinCost = 2500;
    bl::ObjectHandle notEnoughCoinsWarning;
    float warningDisplayTime = 2;

    void TryRefuelWithCoins();
    void TryRefuelWithAd();
    void StartRefueling();
    void StopRefueling();
    void UpdateUI();
    float GetCurrentFuel() const { return currentFuel; }
    float GetFuelPercentage() const { return currentFuel / maxFuel * 100; }
    bool IsLowOnFuel() const { return GetFuelPercentage() <= lowFuelThreshold; }

    // Setters of the scene loader and the console: each refuses, with the reason, a value the
    // tank cannot work with.
    std::string setMaxFuel(float units);
    std::string setCurrentFuel(float units);
    std::string setRefuelTime(float seconds);
    std::string setRefuelCoinCost(int coins);
    std::string setWarningDisplayTime(float seconds);

    // Units burnt a second at this road speed (km/h) and share of the maximum revolutions.
    float burnPerSecond(float speedKmh, float rpmShare) const;

    // Registers the instance, finds the vehicle controller, fixes the refuel rate and listens
    // to the refuel buttons.
    void onCreate() override;
    // The tank starts full.
    void onFirstFrame() override;
    // Burns or refuels, then the empty-tank check and the warning countdown.
    void onFrame() override;
    // Stops listening to the refuel buttons.
    void onDestroyed() override;

    static void describe(bl::Table<AdvancedFuelSystem>& t);

private:
    void HandleFuelConsumption();
    void HandleRefueling();
    void HandleAutoEngineShutoff();
    void HandleWarningTimer();
    bool engineRunning() const;
    void setEngineRunning(bool running);
    void showRefuelButtons(bool shown);

    float currentFuel = 0;
    bool isRefueling = false;
    float refuelRate = 0;
    bool hasPlayedEmptySound = false;
    float warningTimer = 0;
    bl::Handle<bl::VehicleController> carController;
    bl::Button::ListenerId coinListener = 0;
    bl::Button::ListenerId adListener = 0;
};

}  // namespace busline
