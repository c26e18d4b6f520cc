/*
 * Checks the open-world stops: a bus entering one is parked, shown a cut-scene and paid when it
 * ends, after which the stop stays closed for a cooldown. The fixture builds the world, and its
 * helpers add stops, send entries and install a recorder in place of the ad service. The visit
 * counter and the ad instance are static and outlive a test, so set-up resets the one and
 * tear-down the other. Time moves only through run(), and most checks sit 0.1 s either side of a
 * change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/CoinLabel.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Text.h"
#include "rules/OpenStop.h"
#include "support/ModeLevel.h"
#include "support/RecordingAds.h"

namespace busline {
namespace {

using testing::ModeLevel;

// Given to each stop, so expected times can be worked out from it. It is longer than the notice,
// which lets a test see the notice end while the cut-scene still plays.
constexpr float kSceneTime = 8;

// The open world handed over, the bus driving, and stops placed along the road, each with its
// cut-scene, its parking marker and its notice; a coin label on the HUD.
class OpenStopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is shared by all stops and decides which visits carry a notice. Without this
        // reset, the result of a test would depend on how many visits ran before it.
        OpenStop::_globalTriggerCount = 0;
        l.manager->window = l.s->create("Window");
        l.manager->window->setActive(false);
        l.handOver();
        bus = l.manager->player.get();
        // A balance other than zero, so a payment that overwrote the cash instead of adding to it
        // would be noticed.
        l.engine.store().writeInt("TotalCash", 1000);
        coins = bl::Registry::attach<bl::Text>(*l.s->create("Coins", l.hud));
        bl::Registry::attach<CoinLabel>(*l.s->create("Coin Label", l.hud))->label = coins;
        l.run(0.1);
    }
    // The instance is static, so a recorder left in it would still be set when the next test
    // starts.
    void TearDown() override { AdsManager::instance = nullptr; }

    OpenStop* stop(const std::string& name) {
        bl::Object* o = l.s->create(name);
        o->setTag("Untagged");
        bl::Registry::attach<bl::BoxCollider>(*o)->setTrigger(true);
        auto* s = bl::Registry::attach<OpenStop>(*o);
        s->cutScene = hidden(name + " cut-scene");
        s->adLoad = hidden(name + " notice");
        bl::Object* spot = l.s->create(name + " marker");
        // The root count grows with each stop built, so markers get different z values and a bus
        // parked at the wrong stop's marker would not match.
        spot->setLocalPosition({40, 0, float(l.s->roots().size())});
        s->positionPlayer = spot;
        s->sceneTime = kSceneTime;
        return s;
    }
    bl::ObjectHandle hidden(const std::string& name) {
        bl::Object* o = l.s->create(name);
        o->setActive(false);
        return o;
    }
    // Tells both sides of the contact, stop and bus. One call must still count as a single visit.
    void enter(OpenStop* s) {
        s->object().sendTriggerEntered(*bus);
        bus->sendTriggerEntered(s->object());
    }
    // Call it before the first visit: it publishes the recorder as the ad instance, and requests
    // made earlier would not be in its list.
    testing::RecordingAds* ads() {
        auto* a = bl::Registry::attach<testing::RecordingAds>(*l.s->create("Ads"));
        AdsManager::instance = bl::Handle<AdsManager>(a);
        return a;
    }
    bool colliderOn(OpenStop* s) { return s->object().get<bl::BoxCollider>()->enabled(); }
    int cash() { return l.engine.store().readInt("TotalCash", 0); }
    float drag() const { return bus->get<bl::RigidBody>()->drag; }
    bool engineRunning() const { return l.vehicle(bus)->engineRunning; }

    ModeLevel<OpenWorldManager> l{0};
    bl::Object* bus = nullptr;
    bl::Handle<bl::Text> coins;
};

TEST_F(OpenStopTest, AVisitParksTheBusPlaysTheCutSceneAndPaysAtItsEnd) {
    OpenStop* a = stop("Stop A");
    enter(a);
    EXPECT_FLOAT_EQ(drag(), OpenStop::heldDrag);
    EXPECT_FALSE(engineRunning());
    EXPECT_EQ(bus->position(), a->positionPlayer->position());
    EXPECT_FALSE(l.active(l.ui->vehicleControlsCanvas));
    EXPECT_TRUE(l.active(l.manager->window));
    EXPECT_TRUE(l.active(a->cutScene));
    EXPECT_FALSE(colliderOn(a));

    // Looks at 7.9 s and then at 8.1 s, either side of the payment at 8 s. The label's 4500 is the
    // starting 1000 plus 3500 for the visit.
    l.run(kSceneTime - 0.1);
    EXPECT_EQ(cash(), 1000) << "nothing is paid while the cut-scene plays";
    EXPECT_TRUE(l.active(a->cutScene));
    l.run(0.2);
    EXPECT_EQ(cash(), 1000 + OpenStop::visitCoins);
    EXPECT_EQ(coins->text, "4500") << "the coin label shows the new balance";
    EXPECT_FALSE(l.active(a->cutScene));
    EXPECT_FALSE(l.active(l.manager->window));
    EXPECT_TRUE(l.active(l.ui->vehicleControlsCanvas));
    EXPECT_TRUE(engineRunning());
    EXPECT_FLOAT_EQ(drag(), 0.01f);
    EXPECT_FALSE(colliderOn(a)) << "closed for the cooldown";
    // Counted from 8.1 s, so this ends 0.1 s after the cooldown does.
    l.run(OpenStop::cooldownSeconds);
    EXPECT_TRUE(colliderOn(a));
    EXPECT_FALSE(a->processing());
}

TEST_F(OpenStopTest, ReEntryDuringTheVisitOrItsCooldownCountsNothing) {
    struct Case {
        const char* when;
        double after;  // seconds after the first entry
    };
    const Case cases[] = {{"during the cut-scene", 1},
                          {"as the cooldown begins", kSceneTime + 0.1},
                          {"late in the cooldown", kSceneTime + OpenStop::cooldownSeconds - 1}};
    // Each case uses a stop of its own, while the counter and the cash carry on from the case
    // before, hence the baselines taken here.
    for (const Case& c : cases) {
        OpenStop* a = stop(std::string("Stop ") + c.when);
        const int visits = OpenStop::_globalTriggerCount;
        const int before = cash();
        enter(a);
        l.run(c.after);
        const int paidSoFar = cash();
        enter(a);
        EXPECT_EQ(OpenStop::_globalTriggerCount, visits + 1) << c.when;
        // Long enough for a whole second visit to play and pay, so a wrongly accepted entry would
        // show up as a second payment.
        l.run(kSceneTime + OpenStop::cooldownSeconds + 1);
        EXPECT_EQ(cash(), before + OpenStop::visitCoins) << c.when;
        EXPECT_GE(cash(), paidSoFar) << c.when;
    }
}

TEST_F(OpenStopTest, TheSameStopPaysAgainAfterItsCooldown) {
    OpenStop* a = stop("Stop A");
    for (int visit = 1; visit <= 3; ++visit) {
        enter(a);
        // One full cycle and a little more, so the stop is open again before the next entry. The
        // balance goes 4500, 8000, 11500.
        l.run(kSceneTime + OpenStop::cooldownSeconds + 0.1);
        EXPECT_EQ(cash(), 1000 + visit * OpenStop::visitCoins) << "visit " << visit;
    }
}

TEST_F(OpenStopTest, EveryOtherVisitOverAllStopsShowsTheNoticeThenAnInterstitial) {
    testing::RecordingAds* recorder = ads();
    OpenStop* stops[] = {stop("Stop A"), stop("Stop B"), stop("Stop C"), stop("Stop D")};
    // The counter starts at 0, so the first and third visits carry the notice. Four different
    // stops are used to show that the alternation runs across stops and is not kept by each one.
    const bool advertised[] = {true, false, true, false};
    size_t shown = 0;
    for (size_t v = 0; v < 4; ++v) {
        OpenStop* s = stops[v];
        enter(s);
        EXPECT_EQ(l.active(s->adLoad), advertised[v]) << "visit " << v + 1;
        l.run(OpenStop::noticeSeconds - 0.1);
        EXPECT_EQ(recorder->asked.size(), shown) << "no interstitial before the notice is over";
        l.run(0.2);
        EXPECT_FALSE(l.active(s->adLoad));
        if (advertised[v]) ++shown;
        EXPECT_EQ(recorder->asked.size(), shown) << "visit " << v + 1;
        EXPECT_TRUE(l.active(s->cutScene)) << "the interstitial comes while the cut-scene plays";
        // The notice time has already passed, so 8 s more takes the clock beyond the end of the
        // cut-scene and the bus is released before it enters the next stop.
        l.run(kSceneTime);
    }
    for (const auto& request : recorder->asked)
        EXPECT_EQ(request, "ShowInterstitial");
}

TEST_F(OpenStopTest, WithoutAnAdFacadeTheNoticeStillShowsItsTwoSeconds) {
    // No recorder is installed, so the notice has to end by its own timing.
    OpenStop* a = stop("Stop A");
    enter(a);
    EXPECT_TRUE(l.active(a->adLoad));
    l.run(OpenStop::noticeSeconds + 0.1);
    EXPECT_FALSE(l.active(a->adLoad));
}

TEST_F(OpenStopTest, OnlyTheBusStartsAVisit) {
    OpenStop* a = stop("Stop A");
    bl::Object* car = l.s->create("Car");
    a->object().sendTriggerEntered(*car);
    EXPECT_EQ(OpenStop::_globalTriggerCount, 0);
    EXPECT_TRUE(colliderOn(a));
    EXPECT_FALSE(l.active(a->cutScene));
}

// Uses no fixture, because the scene is replaced halfway. The balance is read from the engine's
// store, which outlives the scene.
TEST(OpenStopLeaving, DuringTheCutScenePaysNothingAndDuringTheCooldownKeepsThePay) {
    for (bool duringCutScene : {true, false}) {
        ModeLevel<OpenWorldManager> level(0);
        level.handOver();
        level.engine.store().writeInt("TotalCash", 0);
        bl::Object* o = level.s->create("Stop");
        bl::Registry::attach<bl::BoxCollider>(*o)->setTrigger(true);
        auto* s = bl::Registry::attach<OpenStop>(*o);
        s->sceneTime = kSceneTime;
        o->sendTriggerEntered(*level.manager->player);
        // Leaves at 4 s, halfway through the cut-scene, or at 13 s, which is 5 s after the
        // payment.
        level.run(duringCutScene ? kSceneTime / 2 : kSceneTime + 5);
        // Home: the menu scene takes the open world's place.
        level.engine.setActiveScene(std::make_unique<bl::Scene>(level.engine, "Menu", 3));
        // Waits out a complete visit after leaving, so a payment still pending from the old scene
        // would have time to arrive.
        level.run(kSceneTime + OpenStop::cooldownSeconds);
        EXPECT_EQ(level.engine.store().readInt("TotalCash", 0),
                  duringCutScene ? 0 : OpenStop::visitCoins);
    }
}

}  // namespace
}  // namespace busline
