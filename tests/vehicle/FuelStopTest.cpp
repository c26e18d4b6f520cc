/*
 * Checks a fuel station from the bus's arrival to the moment it can serve again. SetUp() drives an
 * open-world level to the hand-over and wires a station into the live scene. The tests then send
 * the trigger messages by hand, choose coins or video, and step the time past the refuelling scene
 * and the cooldown. What they read back is the bus's drag, the panel, the coins, the tank and the
 * station's collider, which stays off until the cooldown ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "support/ModeLevel.h"
#include "support/RecordingAds.h"
#include "vehicle/AdvancedFuelSystem.h"
#include "vehicle/FuelStop.h"

namespace busline {
namespace {

using testing::ModeLevel;

// Seconds the refuelling scene lasts. The tests look shortly before and after this moment, so they
// follow if it changes.
constexpr float kSceneTime = 6;

// The open world handed over with a fuel system on the bus, and a station by the road: its
// refill panel with the two choices wired to the station, its refuelling scene and its pump.
class FuelStopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Attached before handOver() makes the scene live, and to garage bus 0, because the level
        // is built with player 0.
        fuel = bl::Registry::attach<AdvancedFuelSystem>(*l.manager->players[0]);
        l.handOver();
        // Read only after the hand-over: the level builder itself never sets the manager's
        // `player`.
        bus = l.manager->player.get();
        setCoins(5000);

        bl::Object* o = l.s->create("Station");
        collider = bl::Registry::attach<bl::BoxCollider>(*o);
        collider->setTrigger(true);
        station = bl::Registry::attach<FuelStop>(*o);
        bl::Object* panel = l.s->create("Refill Panel", l.hud);
        panel->setActive(false);
        station->refilPanel = panel;
        // The buttons are switched on themselves and hidden only by the panel, so opening the
        // panel is enough to make them usable.
        station->coinRefil = bl::Registry::attach<bl::Button>(*l.s->create("Coins", panel));
        station->adRefil = bl::Registry::attach<bl::Button>(*l.s->create("Video", panel));
        // The listeners keep a copy of the handle, not a reference to this local, which is gone
        // when a button is clicked.
        bl::Handle<FuelStop> self = station->handle<FuelStop>();
        station->coinRefil->addListener([self] { self->CashRefillFuel(); });
        station->adRefil->addListener([self] { self->RefillOnAd(); });
        bl::Object* scene = l.s->create("Fuel Scene");
        scene->setActive(false);
        station->fuelScene = scene;
        bl::Object* pump = l.s->create("Pump");
        // Well away from the start of level 0 at (0, 0, 5), so a bus found here was put here by
        // the station.
        pump->setLocalPosition({-30, 0, 12});
        station->positionPlayer = pump;
        station->sceneTime = kSceneTime;
    }
    // The pointer is static; left set, it would carry over into the next test.
    void TearDown() override { AdsManager::instance = nullptr; }

    // Delivers the meeting to both sides, station first, without moving the bus or relying on
    // physics to find the overlap.
    void arrive() {
        station->object().sendTriggerEntered(*bus);
        bus->sendTriggerEntered(station->object());
    }
    // Empties most of the tank, as a long drive would.
    void drain() { ASSERT_EQ(fuel->setCurrentFuel(10), ""); }
    // The refuel itself sets the engine running; the drag holds the bus till the hand-back.
    bool held() const { return drag() == FuelStop::heldDrag; }
    // A button counts only if it is both visible and interactable; either one alone would not let
    // the player choose.
    bool usable(const bl::Handle<bl::Button>& b) const {
        return b->object().activeInHierarchy() && b->interactable;
    }
    float drag() const { return bus->get<bl::RigidBody>()->drag; }
    bool engineRunning() const { return l.vehicle(bus)->engineRunning; }
    int coins() { return l.engine.store().readInt("TotalCash", 0); }
    void setCoins(int n) { l.engine.store().writeInt("TotalCash", n); }

    ModeLevel<OpenWorldManager> l{0};
    AdvancedFuelSystem* fuel = nullptr;
    bl::Object* bus = nullptr;
    FuelStop* station = nullptr;
    bl::BoxCollider* collider = nullptr;
};

// An untagged car comes first and must leave the station untouched, its collider still on for the
// bus. The 120 seconds are twenty times the scene time, so a panel that closed on a timer would be
// caught.
TEST_F(FuelStopTest, ArrivalHoldsTheBusAtThePumpAndOpensThePanel) {
    bl::Object* car = l.s->create("Car");
    station->object().sendTriggerEntered(*car);
    EXPECT_FALSE(l.active(station->refilPanel)) << "only the bus is served";
    EXPECT_TRUE(collider->enabled());

    arrive();
    EXPECT_TRUE(held());
    EXPECT_EQ(bus->position(), station->positionPlayer->position());
    EXPECT_FALSE(l.active(l.ui->vehicleControlsCanvas));
    EXPECT_TRUE(l.active(station->refilPanel));
    EXPECT_TRUE(usable(station->coinRefil));
    EXPECT_TRUE(usable(station->adRefil));
    EXPECT_FALSE(collider->enabled());
    l.run(120);
    EXPECT_TRUE(held()) << "the panel waits for a choice, however long";
}

// The cases run on one level in turn, so each resets the coins and the tank and waits out the
// cooldown for the next. A refill costs 2500: 5000 becomes 2500, while 2000 stays 2000 and the
// tank is not filled, though the scene still plays and the bus is given back.
TEST_F(FuelStopTest, EitherChoiceRefuelsPlaysTheSceneAndGivesTheBusBack) {
    struct Case {
        const char* choice;
        bool coins;
        bool withAds;
        int coinsAfter;
        const char* adAsked;  // empty: none
    };
    const Case cases[] = {{"coins", true, false, 2500, ""},
                          {"coins, not enough", true, false, 2000, ""},
                          {"video without ads", false, false, 5000, ""},
                          {"video with ads", false, true, 5000, "ShowRewardedVideoAdFuel"}};
    for (const Case& c : cases) {
        testing::RecordingAds* ads = nullptr;
        if (c.withAds) {
            ads = bl::Registry::attach<testing::RecordingAds>(*l.s->create("Ads"));
            AdsManager::instance = bl::Handle<AdsManager>(ads);
        }
        // An expected 2000 marks the case that is too poor to pay; the others start with 5000.
        setCoins(c.coinsAfter == 2000 ? 2000 : 5000);
        drain();
        arrive();
        ASSERT_EQ((c.coins ? station->coinRefil : station->adRefil)->click(), "") << c.choice;
        EXPECT_EQ(coins(), c.coinsAfter) << c.choice;
        EXPECT_TRUE(l.active(station->fuelScene)) << c.choice;
        EXPECT_FALSE(l.active(station->coinRefil->object().handle())) << c.choice;
        EXPECT_FALSE(l.active(station->adRefil->object().handle())) << c.choice;
        // The checks bracket the end of the scene: at 5.9 seconds the bus is still held, at 6.1 it
        // is free.
        l.run(kSceneTime - 0.1);
        EXPECT_TRUE(held()) << c.choice;
        l.run(0.2);
        EXPECT_FALSE(l.active(station->fuelScene)) << c.choice;
        EXPECT_FALSE(l.active(station->refilPanel)) << c.choice;
        EXPECT_TRUE(l.active(l.ui->vehicleControlsCanvas)) << c.choice;
        EXPECT_FLOAT_EQ(drag(), 0.01f) << c.choice;
        EXPECT_TRUE(engineRunning()) << c.choice;
        // drain() left 10 units, so a tank within one unit of full shows that the refill happened;
        // the margin allows for what the engine has burnt since.
        const bool refuelled = c.coinsAfter != 2000;
        // Once full, the running engine burns again.
        EXPECT_EQ(fuel->GetCurrentFuel() > fuel->maxFuel - 1, refuelled) << c.choice;
        if (ads) {
            // Comparing the whole list also fails on a second request or a different one.
            EXPECT_EQ(ads->asked, std::vector<std::string>{c.adAsked}) << c.choice;
        }
        EXPECT_FALSE(collider->enabled()) << c.choice;
        l.run(FuelStop::cooldownSeconds);
        EXPECT_TRUE(collider->enabled()) << c.choice;
        AdsManager::instance = nullptr;
    }
}

// A choice hides both buttons, so each arrival has to bring them back. The coins go 5000, 2500, 0,
// and the third click, with nothing left to pay, must still free the bus.
TEST_F(FuelStopTest, ASecondVisitOffersBothChoicesAgain) {
    for (int visit = 1; visit <= 3; ++visit) {
        drain();
        arrive();
        EXPECT_TRUE(usable(station->coinRefil)) << "visit " << visit;
        EXPECT_TRUE(usable(station->adRefil)) << "visit " << visit;
        ASSERT_EQ(station->coinRefil->click(), "") << "visit " << visit;
        // Long enough for the scene and the cooldown, so the next visit meets a station that is
        // ready again.
        l.run(kSceneTime + FuelStop::cooldownSeconds + 0.1);
        EXPECT_FALSE(held()) << "visit " << visit;
    }
    EXPECT_EQ(coins(), 5000 - 2 * 2500) << "the third visit found too few coins";
}

TEST_F(FuelStopTest, APausedGameHoldsTheRefuellingSceneAndTheCooldown) {
    drain();
    arrive();
    station->RefillOnAd();
    // Frames go on running while the time scale is 0. Eighteen seconds of them must not end a
    // scene of six, and after the resume the scene still needs its own time.
    l.engine.setTimeScale(0);
    l.run(kSceneTime * 3);
    EXPECT_TRUE(l.active(station->fuelScene));
    EXPECT_TRUE(held());
    l.engine.setTimeScale(1);
    l.run(kSceneTime + 0.1);
    EXPECT_FALSE(l.active(station->fuelScene));
    EXPECT_FALSE(held());
    l.engine.setTimeScale(0);
    // Twice the cooldown passes while paused, and the collider must still be off.
    l.run(FuelStop::cooldownSeconds * 2);
    EXPECT_FALSE(collider->enabled());
    l.engine.setTimeScale(1);
}

TEST_F(FuelStopTest, WithoutAFuelSystemTheCoinChoiceOnlyGivesTheBusBack) {
    // Clears only the shared pointer; the component stays on the bus. The station then skips both
    // payment and scene and frees the bus at once, so no time is run before the checks.
    AdvancedFuelSystem::instance = nullptr;
    arrive();
    station->CashRefillFuel();
    EXPECT_FALSE(held());
    EXPECT_TRUE(l.active(station->refilPanel)) << "the panel stays open";
    EXPECT_FALSE(l.active(station->fuelScene));
    EXPECT_EQ(coins(), 5000);
}

}  // namespace
}  // namespace busline
