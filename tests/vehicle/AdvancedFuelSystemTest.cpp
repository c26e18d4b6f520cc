/*
 * Checks how a bus burns fuel, what the gauge and warning light show, how both kinds of refuel run
 * and what happens when the tank is dry. The tests build their own FuelLevel, set fuel or coins,
 * and then call the fuel system, click a button or run frames. Calling UpdateUI directly reads the
 * gauge without letting time pass. Timed checks stop shortly before and shortly after the moment
 * in question. The fuel system's static instance is shared by levels that are alive together,
 * which the lifecycle test relies on.
 */
#include <gtest/gtest.h>

#include "FuelLevel.h"
#include "support/RecordingAds.h"

namespace busline {
namespace {

using testing::FuelLevel;

// Compared for equality with the gauge colour, so the digits have to match exactly.
const bl::Color kGreen{0, 1, 0, 1};
const bl::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
const bl::Color kRed{1, 0, 0, 1};

TEST(AdvancedFuelSystemBurn, GrowsWithSpeedAndRevolutionsThroughTheCurve) {
    FuelLevel l;
    // Speed adds 0.0005 per km/h to a base of 0.1, and the curve gives 0.8, 1.0 and 1.2 at shares
    // 0, 0.5 and 1. A share of 0.25 lies halfway between the first two: 0.9 × 0.1 = 0.09.
    struct Case {
        float kmh;
        float rpmShare;
        float perSecond;
    } cases[] = {
        {50, 0.5f, 0.125f},                  // 1.0 × (0.1 + 0.025): a full tank lasts 800 s
        {100, 1, 0.18f},                     // 1.2 × 0.15
        {0, 0, 0.08f},      {0, -2, 0.08f},  // below the curve it holds its first key
        {0, 3, 0.12f},                       // above, its last
        {0, 0.25f, 0.09f},
    };
    for (auto c : cases) {
        EXPECT_NEAR(l.fuel->burnPerSecond(c.kmh, c.rpmShare), c.perSecond, 1e-6)
            << c.kmh << " km/h at " << c.rpmShare;
    }
}

TEST(AdvancedFuelSystemBurn, OnlyARunningEngineBurnsAndOnlyInGameTime) {
    FuelLevel l;
    EXPECT_FLOAT_EQ(l.fuel->GetCurrentFuel(), 100) << "the tank starts full";
    EXPECT_FLOAT_EQ(l.fuel->fuelSlider->value, 1);
    l.run(10);
    EXPECT_FLOAT_EQ(l.fuel->GetCurrentFuel(), 100) << "engine off";

    l.vehicle->engineRunning = true;
    l.vehicle->engineRpm = l.vehicle->maxEngineRpm / 2;  // factor 1.0, standing: 0.1 a second
    // Ten seconds at 0.1 use one unit of 100, so the slider, which shows a share of the tank,
    // drops to 0.99.
    l.run(10);
    EXPECT_NEAR(l.fuel->GetCurrentFuel(), 99, 1e-3);
    EXPECT_NEAR(l.fuel->fuelSlider->value, 0.99f, 1e-5);

    // The engine is left running, so it is the stopped game time that keeps the level at 99.
    l.engine.setTimeScale(0);
    l.run(10);
    EXPECT_NEAR(l.fuel->GetCurrentFuel(), 99, 1e-3) << "paused";
}

TEST(AdvancedFuelSystemGauge, BandsIncludeTheirThresholds) {
    FuelLevel l;
    // A level exactly on a threshold belongs to the lower band: 20.01 is green and 20 is yellow.
    // The critical band also counts as low on fuel.
    struct Case {
        float units;
        bl::Color color;
        bool lowOnFuel;
    } cases[] = {
        {100, kGreen, false},   {20.01f, kGreen, false}, {20, kYellow, true},
        {5.01f, kYellow, true}, {5, kRed, true},         {0, kRed, true},
    };
    for (auto c : cases) {
        l.setFuel(c.units);
        l.fuel->UpdateUI();
        EXPECT_EQ(l.fuel->fuelFillImage->color, c.color) << c.units;
        EXPECT_EQ(l.fuel->IsLowOnFuel(), c.lowOnFuel) << c.units;
        EXPECT_NEAR(l.fuel->fuelSlider->value, c.units / 100, 1e-6);
    }
}

TEST(AdvancedFuelSystemGauge, TheLightBlinksInTheMiddleHalfOfEachSecondWhenCritical) {
    FuelLevel l;
    // Below the critical threshold of 5. The engine is off, so the waiting below burns nothing.
    l.setFuel(3);
    struct Case {
        // What counts is the fraction of the second: 1.3 is at 0.3 and lit, 1.9 is at 0.9 and
        // dark.
        double gameTime;
        bool on;
    } cases[] = {{0.2, false}, {0.26, true}, {0.5, true}, {0.74, true},
                 {0.8, false}, {1.0, false}, {1.3, true}, {1.9, false}};
    // The cases give absolute game times, so each run covers just the gap since the last one,
    // counted from wherever the clock stands now.
    double now = l.engine.clock().gameTime;
    for (auto c : cases) {
        l.run(c.gameTime - now);
        now = c.gameTime;
        l.fuel->UpdateUI();
        EXPECT_EQ(l.shown(l.fuel->lowFuelLight), c.on) << c.gameTime;
    }

    // In the low band the light is steady; above it, off.
    l.setFuel(10);
    l.fuel->UpdateUI();
    EXPECT_TRUE(l.shown(l.fuel->lowFuelLight));
    l.setFuel(50);
    l.fuel->UpdateUI();
    EXPECT_FALSE(l.shown(l.fuel->lowFuelLight));
}

TEST(AdvancedFuelSystemRefuel, CoinsEqualToTheCostFillAnEmptyTankInRefuelTime) {
    FuelLevel l;
    l.setFuel(0);
    // Exactly the price, so the balance has to end at 0.
    l.setCoins(2500);
    // Opened by hand here instead of waiting for the dry-tank reaction.
    l.coinButton->object().setActive(true);
    ASSERT_EQ(l.coinButton->click(), "");

    // The coins are taken at the click, before any fuel has flowed.
    EXPECT_EQ(l.coins(), 0);
    EXPECT_TRUE(l.shown(l.ui->filling_Fuel));
    EXPECT_TRUE(l.refuelSound->isPlaying());
    EXPECT_FALSE(l.shown(l.coinButton));
    EXPECT_FALSE(l.shown(l.adButton));
    EXPECT_TRUE(l.vehicle->engineRunning) << "set at once, with the tank still empty";

    // The refuel step comes before the empty-tank check, so the engine stays on.
    l.run(4.9);
    // Filling 100 units takes 5 s, or 20 a second, so 4.9 s gives 98.
    EXPECT_TRUE(l.vehicle->engineRunning);
    EXPECT_NEAR(l.fuel->GetCurrentFuel(), 98, 1e-2);
    l.run(0.1);
    EXPECT_NEAR(l.fuel->GetCurrentFuel(), 100, 1e-2);
    l.run(2.0 / 30);
    EXPECT_FALSE(l.shown(l.ui->filling_Fuel)) << "stopped the frame after the tank is full";
    EXPECT_FALSE(l.refuelSound->isPlaying());
    EXPECT_EQ(l.fuel->fuelFillImage->color, kGreen);
}

TEST(AdvancedFuelSystemRefuel, AFullTankRefusesBothRefuels) {
    FuelLevel l;
    l.setCoins(9000);
    // Present so that a request for a video would leave a trace.
    auto* ads = bl::Registry::attach<testing::RecordingAds>(*l.engine.activeScene().create("Ads"));
    // There is more than enough money, so it is the full tank that stops the purchase.
    l.fuel->TryRefuelWithCoins();
    l.fuel->TryRefuelWithAd();
    EXPECT_EQ(l.coins(), 9000);
    EXPECT_TRUE(ads->asked.empty());
    EXPECT_FALSE(l.shown(l.ui->filling_Fuel));
    EXPECT_FALSE(l.refuelSound->isPlaying());
}

TEST(AdvancedFuelSystemRefuel, ShortOfCoinsShowsTheWarningForItsTime) {
    FuelLevel l;
    l.setFuel(40);
    // One coin short of the price.
    l.setCoins(2499);
    l.fuel->TryRefuelWithCoins();
    EXPECT_EQ(l.coins(), 2499);
    EXPECT_TRUE(l.shown(l.fuel->notEnoughCoinsWarning));
    EXPECT_FALSE(l.shown(l.ui->filling_Fuel));
    EXPECT_FLOAT_EQ(l.fuel->GetCurrentFuel(), 40);

    l.engine.setTimeScale(0);
    l.run(5);
    EXPECT_TRUE(l.shown(l.fuel->notEnoughCoinsWarning)) << "the countdown is in game time";
    l.engine.setTimeScale(1);
    l.run(1.5);
    // The refusal comes 1.5 s into the first countdown, and 1.9 s later the warning is still up,
    // 3.4 s after it first appeared. Another 0.2 s ends it, so the countdown lasts about two
    // seconds from the latest refusal.
    l.fuel->TryRefuelWithCoins();  // a second refusal starts the countdown again
    l.run(1.9);
    EXPECT_TRUE(l.shown(l.fuel->notEnoughCoinsWarning));
    l.run(0.2);
    EXPECT_FALSE(l.shown(l.fuel->notEnoughCoinsWarning));
}

TEST(AdvancedFuelSystemRefuel, TimeScaleZeroHoldsARefuel) {
    FuelLevel l;
    l.setFuel(50);
    l.setCoins(2500);
    l.fuel->TryRefuelWithCoins();
    // The refuel has already begun, so the panel stays open while the level stands still.
    l.engine.setTimeScale(0);
    l.run(10);
    EXPECT_FLOAT_EQ(l.fuel->GetCurrentFuel(), 50);
    EXPECT_TRUE(l.shown(l.ui->filling_Fuel));
}

TEST(AdvancedFuelSystemRefuel, WithoutAnAdFacadeTheVideoRefuelFillsAtOnce) {
    FuelLevel l;
    l.setFuel(0);
    l.coinButton->object().setActive(true);
    l.adButton->object().setActive(true);
    ASSERT_EQ(l.adButton->click(), "");
    // No frame has run since the click, so the fuel was given within the call itself.
    EXPECT_FLOAT_EQ(l.fuel->GetCurrentFuel(), 100);
    EXPECT_FLOAT_EQ(l.fuel->fuelSlider->value, 1);
    EXPECT_TRUE(l.vehicle->engineRunning);
    // The tank is full before the refuel would start, so nothing else changes.
    EXPECT_FALSE(l.shown(l.ui->filling_Fuel));
    EXPECT_EQ(l.refuelSound->playCount(), 0);
    EXPECT_TRUE(l.shown(l.coinButton));
}

TEST(AdvancedFuelSystemRefuel, WithAnAdFacadeTheVideoIsAskedForAndTheRefuelStarts) {
    FuelLevel l;
    auto* ads = bl::Registry::attach<testing::RecordingAds>(*l.engine.activeScene().create("Ads"));
    l.setFuel(30);
    l.fuel->TryRefuelWithAd();
    EXPECT_EQ(ads->asked, std::vector<std::string>{"ShowRewardedVideoAdFuel"});
    EXPECT_TRUE(l.shown(l.ui->filling_Fuel));
    // The 70 missing units take 3.5 s at 20 a second, and the extra 0.1 s leaves room for the
    // frame that closes the panel. The recorder grants nothing, so this fuel comes from the timed
    // refuel.
    l.run(3.6);
    EXPECT_NEAR(l.fuel->GetCurrentFuel(), 100, 1e-2);
    EXPECT_FALSE(l.shown(l.ui->filling_Fuel));
}

TEST(AdvancedFuelSystemEmptyTank, SwitchesTheEngineOffOnceWithOneSoundAndTheButtons) {
    FuelLevel l;
    l.vehicle->engineRunning = true;
    // Even the lowest burn of 0.08 a second uses about 0.0027 units in one frame of 1/30 s, so the
    // tank is dry after the first frame.
    l.setFuel(0.001f);
    l.run(0.2);
    EXPECT_FLOAT_EQ(l.fuel->GetCurrentFuel(), 0);
    EXPECT_FALSE(l.vehicle->engineRunning);
    // Several dry frames have passed by now, yet the sound was played once.
    EXPECT_EQ(l.emptySound->playCount(), 1);
    EXPECT_TRUE(l.shown(l.coinButton));
    EXPECT_TRUE(l.shown(l.adButton));

    // Started again while dry: off again on the next frame, without a second sound.
    l.vehicle->StartEngine();
    l.run(1.0 / 30);
    EXPECT_FALSE(l.vehicle->engineRunning);
    EXPECT_EQ(l.emptySound->playCount(), 1);
}

TEST(AdvancedFuelSystemEmptyTank, EveryDryTankOffersTheRefuelChoicesAgain) {
    FuelLevel l;
    // Enough for two refuels at 2500, though just one is paid for.
    l.setCoins(5000);
    l.vehicle->engineRunning = true;
    l.setFuel(0.001f);
    l.run(0.1);
    ASSERT_EQ(l.emptySound->playCount(), 1);

    // A coin refuel restarts the engine itself; the next dry tank still gets its reaction.
    ASSERT_EQ(l.coinButton->click(), "");
    // Five seconds of filling and a little more for the frame that stops it.
    l.run(5.1);
    ASSERT_FALSE(l.shown(l.ui->filling_Fuel));
    ASSERT_TRUE(l.vehicle->engineRunning);
    l.setFuel(0.001f);
    l.run(0.1);
    EXPECT_FALSE(l.vehicle->engineRunning);
    // The refuel has re-armed the reaction, so the second dry tank plays the sound again.
    EXPECT_EQ(l.emptySound->playCount(), 2);
    EXPECT_TRUE(l.shown(l.coinButton));
    EXPECT_TRUE(l.shown(l.adButton));

    // So does one after a video refuel, which fills the tank at once without an ad facade.
    ASSERT_EQ(l.adButton->click(), "");
    l.run(0.1);
    ASSERT_TRUE(l.vehicle->engineRunning);
    l.setFuel(0.001f);
    l.run(0.1);
    EXPECT_FALSE(l.vehicle->engineRunning);
    EXPECT_EQ(l.emptySound->playCount(), 3);
}

TEST(AdvancedFuelSystemLifecycle, TheFirstLiveOneIsTheInstanceAndListenersGoWithIt) {
    FuelLevel l;
    EXPECT_EQ(AdvancedFuelSystem::instance.get(), l.fuel);
    // A second level with its own engine, alive at the same time as the first.
    FuelLevel other;
    EXPECT_EQ(AdvancedFuelSystem::instance.get(), l.fuel) << "a live instance stays";

    // A part-empty tank and the full price in coins: a listener that was still attached would take
    // the money.
    l.setFuel(10);
    l.setCoins(2500);
    l.coinButton->object().setActive(true);
    l.bus->destroy();
    // The destruction is checked after one more frame, not straight after destroy().
    l.run(1.0 / 30);
    // The fuel system in the other level is still alive but does not move into the free place; the
    // next one created does.
    EXPECT_FALSE(AdvancedFuelSystem::instance);
    ASSERT_EQ(l.coinButton->click(), "");
    EXPECT_EQ(l.coins(), 2500) << "the destroyed fuel system no longer listens";

    FuelLevel later;
    EXPECT_EQ(AdvancedFuelSystem::instance.get(), later.fuel);
}

}  // namespace
}  // namespace busline
