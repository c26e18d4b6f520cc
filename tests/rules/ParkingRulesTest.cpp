#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/KeyStore.h"
#include "rules/PlayerCollision.h"
#include "support/ModeLevel.h"
#include "support/SceneBuilder.h"

namespace busline {
namespace {

using testing::ModeLevel;

// A parking level handed over, with the bus driving and PlayerCollision on it, and a finish
// bay with its arrow.
struct ParkingBus {
    explicit ParkingBus(int level = 2) : l(level) {
        CommonInfo::currentMode = Modes::ParkingMode;
        bl::Object* own = l.manager->players[0].get();
        rules = bl::Registry::attach<PlayerCollision>(*own);
        rules->collisionSound = "crash";
        rules->warningText = panel("Warning");
        rules->effect = panel("Effect");
        l.start();
        l.manager->Skip();
        l.manager->EngineStartBtn();
        l.run(3.1);
        bus = l.manager->player.get();
        l.ui->vehicleControlsCanvas->setActive(true);
        bay = thing("Bay", "Finish");
        collider = bl::Registry::attach<bl::BoxCollider>(*bay);
        marker = bl::Registry::attach<bl::MeshRenderer>(*bay);
        l.s->create("Arrow", bay);
        l.engine.store().writeInt("PlayedLevel", level);
    }
    bl::ObjectHandle panel(const std::string& name) {
        return testing::SceneBuilder(l.s).inactive(name, l.hud);
    }
    bl::Object* thing(const std::string& name, const std::string& tag) {
        return testing::SceneBuilder(l.s).tagged(name, tag);
    }
    void touch(bl::Object* other) { bus->sendContact(*other); }
    // Separate knocks on one obstacle, each more than half a second after the one before.
    void knocks(bl::Object* other, int count) {
        for (int i = 0; i < count; ++i) {
            if (i > 0) l.run(0.6);
            touch(other);
        }
    }
    void enter(bl::Object* t) { bus->sendTriggerEntered(*t); }
    bool logged(const std::string& line) {
        for (const auto& written : l.engine.log().lines())
            if (written.text == line) return true;
        return false;
    }
    int shots() const { return bus->get<bl::AudioSource>()->playCount(); }
    int cash() { return l.engine.store().readInt("TotalCash", 0); }

    ModeLevel<ParkingManager> l;
    PlayerCollision* rules = nullptr;
    bl::Object* bus = nullptr;
    bl::Object* bay = nullptr;
    bl::BoxCollider* collider = nullptr;
    bl::MeshRenderer* marker = nullptr;
};

class ParkingRules : public ::testing::Test, protected ParkingBus {};

TEST_F(ParkingRules, OnlyObstaclesCount) {
    // The lower-case spelling is in the list because the tag has to match exactly, capitals
    // included.
    for (const char* tag : {"Untagged", "Player", "Finish", "obstacle"}) {
        touch(thing(std::string("Wall ") + tag, tag));
        EXPECT_EQ(rules->hitCount, 0) << tag;
    }
    EXPECT_EQ(shots(), 0);
    EXPECT_FALSE(l.active(rules->warningText));
}

TEST_F(ParkingRules, EachHitWarnsForTwoSecondsAndNoHideIsCancelled) {
    bl::Object* cone = thing("Cone", "Obstacle");
    touch(cone);
    EXPECT_EQ(rules->hitCount, 1);
    EXPECT_TRUE(l.active(rules->warningText));
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(bus->get<bl::AudioSource>()->clip, "") << "the bus's own sound is left alone";
    l.run(1.5);
    touch(cone);
    EXPECT_EQ(shots(), 2);
    // The hits come at 0 and 1.5 s. At 1.95 s the warning still shows, and at 2.05 s the first
    // hit's hide takes it away, although the second hit alone would have kept it until 3.5 s.
    l.run(0.45);
    EXPECT_TRUE(l.active(rules->warningText));
    l.run(0.1);
    EXPECT_FALSE(l.active(rules->warningText)) << "2 s after the first hit, 0.5 s after the second";
    EXPECT_FALSE(l.active(l.ui->sadPanel)) << "two hits of three";
}

// The bus bouncing back onto what it hit is the same knock: touches of one obstacle within half
// a second of the last touch count once, with one warning and one crash; another obstacle, or
// the same one later, is another hit.
TEST_F(ParkingRules, OneKnockIsOneHitHoweverOftenTheBusBouncesBack) {
    bl::Object* cone = thing("Cone", "Obstacle");
    bl::Object* wall = thing("Wall", "Obstacle");
    touch(cone);
    l.run(0.3);
    touch(cone);
    l.run(0.3);
    touch(cone);
    EXPECT_EQ(rules->hitCount, 1);
    EXPECT_EQ(shots(), 1);
    touch(wall);
    EXPECT_EQ(rules->hitCount, 2) << "another obstacle at the same moment";
    l.run(0.55);
    touch(cone);
    EXPECT_EQ(rules->hitCount, 3) << "half a second after its last touch";
    EXPECT_TRUE(l.active(l.ui->sadPanel));
}

// The warning of a touch during the sad panel goes with the bus: its own timer ends there.
TEST_F(ParkingRules, NoWarningStaysOverTheFailPanel) {
    bl::Object* barrier = thing("Barrier", "Obstacle");
    knocks(barrier, 3);
    l.run(4.5);
    touch(barrier);
    EXPECT_TRUE(l.active(rules->warningText));
    l.run(0.6);
    EXPECT_TRUE(l.active(l.ui->FailPanel));
    EXPECT_FALSE(l.active(rules->warningText));
    l.run(3);
    EXPECT_FALSE(l.active(rules->warningText));
}

// The countdown running out while the bus stands in its bay keeps the win with both times and
// the best time; after a failure on obstacles it brings back no sad panel.
TEST_F(ParkingRules, TheCountdownRunningOutChangesNoEnd) {
    l.timer->currentTime = 2;
    enter(bay);
    l.run(10);
    EXPECT_FALSE(l.active(l.ui->sadPanel));
    EXPECT_FALSE(l.active(l.ui->FailPanel));
    EXPECT_TRUE(l.active(l.ui->completeGame));
    EXPECT_EQ(l.timer->completionRemainingTimeText->text, " 00:00");
    EXPECT_EQ(l.timer->completionTotalTimeText->text, " 05:00");
    EXPECT_FLOAT_EQ(l.engine.store().readFloat("BestTime_Level2"), 300);
    EXPECT_EQ(cash(), 1200);
}

TEST_F(ParkingRules, AfterAnObstacleFailureTheCountdownBringsNoSadPanelBack) {
    bl::Object* barrier = thing("Barrier", "Obstacle");
    knocks(barrier, 3);
    l.run(5.1);
    ASSERT_TRUE(l.active(l.ui->FailPanel));
    l.timer->currentTime = 1;
    l.run(1.5);
    EXPECT_TRUE(l.timer->isLevelFailed);
    EXPECT_FALSE(l.active(l.ui->sadPanel));
    l.run(5);
    EXPECT_FALSE(l.active(l.ui->sadPanel));
    EXPECT_TRUE(l.active(l.ui->FailPanel));
}

TEST_F(ParkingRules, TheThirdHitFailsAndAFourthEndsWithTheBus) {
    bl::Object* barrier = thing("Barrier", "Obstacle");
    knocks(barrier, 3);
    EXPECT_TRUE(l.active(l.ui->sadPanel));
    EXPECT_FALSE(l.active(l.ui->vehicleControlsCanvas));
    EXPECT_FALSE(l.ui->Bg_Music->isPlaying());
    l.run(2);
    touch(barrier);  // during the sad panel: a second failure begins
    EXPECT_EQ(rules->hitCount, 4);
    EXPECT_TRUE(l.active(rules->warningText));
    l.run(2.95);
    EXPECT_FALSE(l.active(l.ui->FailPanel));
    l.run(0.1);
    EXPECT_FALSE(l.active(l.ui->sadPanel));
    EXPECT_TRUE(l.active(l.ui->FailPanel));
    EXPECT_FALSE(l.active(l.manager->player)) << "the bus is taken away";
    EXPECT_TRUE(logged("Game Over! Player hit the obstacle 3 time."));
    const size_t lines = l.engine.log().lines().size();
    l.run(5);
    EXPECT_EQ(l.engine.log().lines().size(), lines) << "the second failure ended with the bus";
    EXPECT_TRUE(l.active(l.ui->FailPanel));
    EXPECT_FALSE(l.active(l.ui->sadPanel));
    EXPECT_EQ(l.engine.store().readInt("TotalCash", 0), 0);
    EXPECT_EQ(l.engine.store().readInt("PlayedLevel", 0), 2) << "progress unchanged";
}

// The victory banner for 3 s, the ending for the level's wait time with the effect, then the
// completion; with no wait time for the level the ending goes on and off in one frame.
TEST(ParkingFinish, WinsOnceWithTheLevelsWaitTime) {
    // Waits are indexed by level, and the level here is 2. The third case has just two entries, so
    // there is none for this level, and the 4 belonging to level 1 must not be used in its place.
    struct Case {
        std::vector<float> waits;
        double ending;  // seconds the ending shows
        bool effect;
    } cases[] = {{{0, 0, 6.5f}, 6.5, true}, {{0, 0, 0}, 0, true}, {{0, 4}, 0, false}};
    for (const auto& c : cases) {
        ParkingBus t;
        // Set after the level has started, which works because the waits are not needed until the
        // bay is entered.
        t.rules->levelWaitTimes = c.waits;
        const bl::ObjectHandle ending = t.l.manager->parkingModeLevelInfo[2].endCutScene;
        bool effectSeen = false;
        t.enter(t.bay);
        EXPECT_TRUE(t.logged("Player reacehed the finish point!"));
        EXPECT_FALSE(t.collider->enabled());
        EXPECT_FALSE(t.marker->enabled());
        EXPECT_FALSE(t.bay->children().front()->activeSelf());
        EXPECT_FALSE(t.l.vehicle(t.bus)->engineRunning);
        EXPECT_FLOAT_EQ(t.bus->get<bl::RigidBody>()->drag, 15);
        EXPECT_TRUE(t.l.active(t.l.ui->victoryPanel));
        EXPECT_FALSE(t.l.active(t.l.ui->vehicleControlsCanvas));
        t.l.run(2.95);
        EXPECT_TRUE(t.l.active(t.l.ui->victoryPanel));
        t.l.run(0.1);
        EXPECT_FALSE(t.l.active(t.l.ui->victoryPanel));
        // Without a wait the ending is gone again before a check could see it, so the ending and
        // the effect are looked at only here. With 6.5 s the ending runs from 3 to 9.5 s, and the
        // checks fall at 9.45 and 9.6 s.
        if (c.ending > 0) {
            EXPECT_TRUE(t.l.active(ending));
            effectSeen = t.l.active(t.rules->effect);
            t.l.run(c.ending - 0.1);
            EXPECT_FALSE(t.l.active(t.l.ui->completeGame));
            t.l.run(0.15);
        }
        EXPECT_EQ(effectSeen, c.effect && c.ending > 0);
        EXPECT_FALSE(t.l.active(ending));
        EXPECT_FALSE(t.l.active(t.rules->effect));
        EXPECT_TRUE(t.l.active(t.l.ui->completeGame));
        EXPECT_EQ(t.l.engine.store().readInt("TotalCash", 0), 1200);
        EXPECT_EQ(t.l.engine.store().readInt("PlayedLevel", 0), 3);

        // Switching the collider on again and entering by hand gets round the one-shot collider,
        // so the single payment has to hold without it. The 20 s are longer than the banner and
        // the longest ending together.
        t.bay->get<bl::BoxCollider>()->setEnabled(true);
        t.enter(t.bay);  // a second pass pays nothing more
        t.l.run(20);
        EXPECT_EQ(t.l.engine.store().readInt("TotalCash", 0), 1200);
    }
}

// The countdown runs on through the win until the completion stops it.
TEST_F(ParkingRules, TheCountdownRunsUntilTheCompletion) {
    rules->levelWaitTimes = {0, 0, 4};
    const float before = l.timer->currentTime;
    enter(bay);
    // The win takes 3 s of banner and 4 s of ending, so the completion comes at 7 s. At 5 s the
    // countdown has lost the full 5; at 8 s it has stopped, and 3 s more must not change it.
    l.run(5);
    EXPECT_NEAR(before - l.timer->currentTime, 5, 0.1);
    l.run(3);
    const float atEnd = l.timer->currentTime;
    l.run(3);
    EXPECT_FLOAT_EQ(l.timer->currentTime, atEnd);
}

// Without a flow controller the failure only takes the bus away, at once, and the win plays
// the ending but completes nothing.
TEST(ParkingRulesAlone, WithoutAFlowControllerNothingIsShownOrPaid) {
    ModeLevel<ParkingManager> l(2);
    bl::Object* own = l.manager->players[0].get();
    auto* rules = bl::Registry::attach<PlayerCollision>(*own);
    rules->levelWaitTimes = {0, 0, 2};
    l.hud->destroy();
    l.start();
    ASSERT_FALSE(UiManager::instance);
    // The opening stops at once without its controller; the bus is put in place by hand.
    l.manager->player = own;
    own->setActive(true);
    l.run(1);
    bl::Object* bay = l.s->create("Bay");
    bay->setTag("Finish");
    own->sendTriggerEntered(*bay);
    const bl::ObjectHandle ending = l.manager->parkingModeLevelInfo[2].endCutScene;
    EXPECT_TRUE(l.active(ending)) << "no victory banner to wait for";
    l.run(2.1);
    EXPECT_FALSE(l.active(ending));
    EXPECT_EQ(l.engine.store().readInt("TotalCash", 0), 0);

    bl::Object* cone = l.s->create("Cone");
    cone->setTag("Obstacle");
    for (int i = 0; i < 3; ++i) {
        if (i > 0) l.run(0.6);
        own->sendContact(*cone);
    }
    EXPECT_FALSE(l.active(l.manager->player)) << "the bus goes at once";
}

}  // namespace
}  // namespace busline
