/*
 * Checks what the level's buttons and endings do to the panels, the saved progress, the clock, the
 * sound and the bus. Each test builds a level around one mode's manager, seeds the store before
 * start() where earlier progress matters, then calls the UI's methods directly and reads back the
 * state. The manager that is alive decides which progress key is written and which list bounds the
 * next level. The current level and the UI and timer instances are statics, not members of the
 * engine.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/store/KeyStore.h"
#include "platform/vehicle/DrivingControls.h"
#include "support/ModeLevel.h"

namespace busline {
namespace {

using testing::CityLevel;

// Gives the mode as a number to compare with the tables below: 2 is the wheel, 1 tilt and 0 touch.
int drivingMode(bl::Engine& engine) { return static_cast<int>(bl::DrivingControls::mode(engine)); }

class UiManagerTest : public ::testing::Test {
protected:
    void SetUp() override { l.start(); }
    bl::KeyStore& store() { return l.engine.store(); }
    CityLevel l{2};
};

TEST(UiManagerComplete, ProgressCoinsAndCountFollowTheRules) {
    struct Case {
        int level, progressBefore, progressAfter;
    } cases[] = {{2, 2, 3}, {2, 5, 5}, {11, 11, 12}, {0, 0, 1}};
    for (auto c : cases) {
        CityLevel l(c.level);
        l.engine.store().writeInt("PlayedLevels", c.progressBefore);
        l.engine.store().writeInt("TotalCash", 300);
        l.start();
        l.ui->Complete();
        EXPECT_EQ(l.engine.store().readInt("PlayedLevels", 0), c.progressAfter) << c.level;
        // The 300 coins seeded above plus a reward of 1200.
        EXPECT_EQ(l.engine.store().readInt("TotalCash", 0), 1500);
        EXPECT_EQ(l.engine.store().readInt("LevelsCompleted", 0), 1);
        EXPECT_FALSE(l.engine.store().has("FirstLevelCompleted"));
        EXPECT_TRUE(l.active(l.ui->completeGame));
        EXPECT_FALSE(l.active(l.city->trafficManager));
        EXPECT_TRUE(l.timer->isLevelComplete);
    }
}

TEST_F(UiManagerTest, NextAdvancesAndOpensTheLoadingPanel) {
    l.ui->Next();
    EXPECT_EQ(CommonInfo::currentLevel, 3);
    EXPECT_TRUE(l.active(l.ui->loading));
}

TEST(UiManagerNext, LastLevelGoesHomeAndSkipDoesNothing) {
    // 11 is the last city index, so neither call has a level to move on to, and both leave the
    // index and the loading panel alone.
    CityLevel l(11);
    l.start();
    l.ui->SkipLevel();
    EXPECT_EQ(CommonInfo::currentLevel, 11);
    EXPECT_FALSE(l.active(l.ui->loading));
    l.ui->Next();
    EXPECT_EQ(CommonInfo::currentLevel, 11);
    EXPECT_FALSE(l.active(l.ui->loading));
}

TEST_F(UiManagerTest, SkipAdvancesWithoutWaitingForTheVideo) {
    // No frame is run between the call and the checks, so the skip has to take effect at once.
    l.ui->SkipLevel();
    EXPECT_EQ(CommonInfo::currentLevel, 3);
    EXPECT_TRUE(l.active(l.ui->loading));
}

TEST_F(UiManagerTest, PauseAndResumeKeepTheVolumeAndStartTheEngine) {
    auto& audio = bl::AudioSystem::of(l.engine);
    // A volume other than full or silent shows that Resume brings back the player's own setting
    // and not a fixed one.
    audio.setListenerVolume(0.4f);
    l.ui->Pause();
    EXPECT_TRUE(l.active(l.ui->pauseGame));
    EXPECT_DOUBLE_EQ(l.engine.timeScale(), 0);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 0);
    EXPECT_TRUE(l.timer->isPaused);
    EXPECT_FALSE(l.timer->remainingTimeText->object().activeSelf());
    EXPECT_FALSE(l.vehicle(l.city->player)->engineRunning);

    l.ui->Resume();
    EXPECT_FALSE(l.active(l.ui->pauseGame));
    EXPECT_TRUE(l.active(l.ui->vehicleControlsCanvas));
    EXPECT_DOUBLE_EQ(l.engine.timeScale(), 1);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.4f);
    EXPECT_TRUE(l.vehicle(l.city->player)->engineRunning) << "started even if it was off";

    // Pausing sets the listener's volume to 0. If the second call saved the volume again, it would
    // save that 0, and Resume would leave the game silent.
    l.ui->Pause();
    l.ui->Pause();
    l.ui->Resume();
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.4f) << "a pause while paused changes nothing";
}

// Neither end brings the level back to life through the pause panel (that the first end
// holds is LevelEnds.TheFirstEndHolds).
TEST(UiManagerEnds, PauseAndResumeDoNothingOnceTheLevelHasEnded) {
    for (bool failed : {true, false}) {
        CityLevel l(2);
        l.start();
        if (failed) {
            l.ui->OnTimeRunOut();
            // Waits out the 3 s of the sad panel, so that the failure has run its course before
            // the pause is tried.
            l.run(3.1);
        } else {
            l.ui->Complete();
        }
        // Read after the ending and compared with itself, so the test holds whatever scale each
        // ending leaves.
        const double scale = l.engine.timeScale();
        l.ui->Pause();
        l.ui->Resume();
        EXPECT_DOUBLE_EQ(l.engine.timeScale(), scale) << (failed ? "failed" : "completed");
        EXPECT_FALSE(l.active(l.ui->vehicleControlsCanvas));
        EXPECT_FALSE(l.vehicle(l.city->player)->engineRunning);
    }
}

// Completion and the next-level bound follow whichever mode's manager is alive.
TEST(UiManagerModes, CompletionAdvancesTheLiveModesProgressOnly) {
    {
        // The progress keys differ by a few letters: PlayedLevels for the city, PlayedLevel for
        // parking and PlayLevel for off-road. A completion must write its own mode's key and leave
        // the city's keys absent.
        testing::ModeLevel<ParkingManager> l(3, 0, 5);
        l.engine.store().writeInt("PlayedLevel", 3);
        l.start();
        l.ui->Complete();
        EXPECT_EQ(l.engine.store().readInt("PlayedLevel", 0), 4);
        EXPECT_FALSE(l.engine.store().has("PlayedLevels"));
        EXPECT_FALSE(l.engine.store().has("LevelsCompleted"));
        // No coins were seeded here, so this is the reward alone.
        EXPECT_EQ(l.engine.store().readInt("TotalCash", 0), 1200);
    }
    {
        // The block above has ended and taken the parking level with it, so the off-road manager
        // is the one alive here.
        testing::ModeLevel<GameManagerOffRoad> l(0, 0, 15);
        l.start();
        l.ui->Complete();
        EXPECT_EQ(l.engine.store().readInt("PlayLevel", 0), 1);
        EXPECT_FALSE(l.engine.store().has("LevelsCompleted"));
    }
}

TEST(UiManagerModes, NextIsBoundedByTheLiveModesListOnly) {
    testing::ModeLevel<ParkingManager> l(3, 0, 5);
    l.start();
    l.ui->Next();  // a city button in a parking scene: no city list, so the last level
    EXPECT_EQ(CommonInfo::currentLevel, 3);
    // Five levels have the indices 0 to 4, so 3 can still move on to 4, and the skip below cannot
    // go further.
    l.ui->NextPark();
    EXPECT_EQ(CommonInfo::currentLevel, 4);
    EXPECT_TRUE(l.active(l.ui->loading));
    l.ui->SkipLevelParking();
    EXPECT_EQ(CommonInfo::currentLevel, 4) << "level 4 is the last of five";
}

TEST(UiManagerModes, ResumeStartsTheLiveModesBus) {
    testing::ModeLevel<OpenWorldManager> l(0);
    l.start();
    l.ui->Pause();
    l.ui->Resume();
    // The open world has no city manager, so Resume has to find the bus through the manager that
    // is alive.
    EXPECT_TRUE(l.vehicle(l.manager->player)->engineRunning);
}

TEST_F(UiManagerTest, ControlChangeCyclesWheelTiltTouch) {
    // Each row is the driving mode, then the number stored under Controls. The two are numbered
    // differently: the wheel is mode 2 but stored as 1, and tilt is mode 1 but stored as 2. The
    // fourth press comes round to the wheel again.
    const int expected[][2] = {{2, 1}, {1, 2}, {0, 0}, {2, 1}};
    for (auto [mode, stored] : expected) {
        l.ui->ControlChange();
        EXPECT_EQ(drivingMode(l.engine), mode);
        EXPECT_EQ(store().readInt("Controls", -1), stored);
    }
    bl::DrivingControls::select(l.engine, 0);
    // The next control is picked by the stored number, not by the current mode. 7 is not in the
    // cycle, so the press changes neither; going by mode 0 would have moved on to the wheel.
    store().writeInt("Controls", 7);
    l.ui->ControlChange();
    EXPECT_EQ(drivingMode(l.engine), 0);
    EXPECT_EQ(store().readInt("Controls", 0), 7);
}

TEST_F(UiManagerTest, SteeringAndArrowSwitchTheirControls) {
    l.ui->vehicleControlsCanvas->setActive(true);
    l.ui->Steering();
    EXPECT_TRUE(l.active(l.ui->steer));
    EXPECT_FALSE(l.active(l.ui->arrow));
    EXPECT_EQ(drivingMode(l.engine), 2);
    l.ui->Arrow();
    EXPECT_FALSE(l.active(l.ui->steer));
    EXPECT_TRUE(l.active(l.ui->arrow));
    EXPECT_EQ(drivingMode(l.engine), 0);
}

TEST_F(UiManagerTest, TimedOutFailureShowsTheSadPanelThenFreezes) {
    // Switched on first, so that finding it off below shows the failure did it.
    l.ui->vehicleControlsCanvas->setActive(true);
    l.ui->OnTimeRunOut();
    EXPECT_TRUE(l.active(l.ui->sadPanel));
    EXPECT_FALSE(l.active(l.ui->vehicleControlsCanvas));
    // 2.95 s and then 0.1 s more fall on either side of the 3 s for which the sad panel stays up.
    l.run(2.95);
    EXPECT_FALSE(l.active(l.ui->FailPanel));
    l.run(0.1);
    EXPECT_FALSE(l.active(l.ui->sadPanel));
    EXPECT_TRUE(l.active(l.ui->FailPanel));
    EXPECT_DOUBLE_EQ(l.engine.timeScale(), 0);
}

TEST_F(UiManagerTest, RestartResetsTheTimerAndShowsLoading) {
    // Lets the countdown drop by 10 s first, as a timer still at its full time would pass without
    // any reset.
    l.run(10);
    l.ui->Restart();
    EXPECT_FLOAT_EQ(l.timer->currentTime, l.timer->totalLevelTime);
    EXPECT_TRUE(l.active(l.ui->loading));
}

TEST_F(UiManagerTest, VolumeControlsSetMusicAndListener) {
    // ChangeVolume and MusicBtn both set the music source's own volume, while ChangeVolumeSound
    // sets the listener's, which is the one Pause mutes.
    l.ui->ChangeVolume(0.3f);
    EXPECT_FLOAT_EQ(l.ui->Bg_Music->volume, 0.3f);
    l.ui->MusicBtn(0.6f);
    EXPECT_FLOAT_EQ(l.ui->Bg_Music->volume, 0.6f);
    l.ui->ChangeVolumeSound(0.2f);
    EXPECT_FLOAT_EQ(bl::AudioSystem::of(l.engine).listenerVolume(), 0.2f);
}

TEST(UiManager, SecondControllerLogsAndLeavesTheFirstRegistered) {
    CityLevel l(1);
    // Attached before start(), so both controllers are in the scene when the level starts, and the
    // static instance must still be the level's own.
    bl::Registry::attach<UiManager>(*l.s->create("Other HUD"));
    l.start();
    EXPECT_TRUE(l.engine.log().contains("Mirva_Dev"));
    EXPECT_EQ(UiManager::instance.get(), l.ui);
}

TEST(UiManager, CreatesABareTimerWhenTheSceneHasNone) {
    CityLevel l(1);
    l.timer->object().destroy();
    // A frame of no length between the destroy and start(), so that the old timer is gone when the
    // UI looks for one. From here l.timer must not be used, and the new timer is reached through
    // the static instance.
    l.engine.runFrame(0);
    l.start();
    TimeManager* timer = TimeManager::Instance.get();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->object().name(), "TimeManager");
    EXPECT_FLOAT_EQ(timer->totalLevelTime, 300);
    // A timer made in code has no panels set in a scene, so the UI must hand it its own, or the
    // endings would have nothing to show.
    EXPECT_EQ(timer->completionPanel.get(), l.ui->completeGame.get());
    EXPECT_EQ(timer->failPanel.get(), l.ui->FailPanel.get());
}

}  // namespace
}  // namespace busline
