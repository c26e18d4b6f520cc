/*
 * Checks the level's countdown: how it is written out, how it runs in real time, how it ends, and
 * how the best time is kept. Each level test starts a CityLevel, then either runs frames or writes
 * currentTime directly and calls CompleteLevel. The results are read from the labels, the flags
 * and the store. The time taken is the level time less the time left, so a larger currentTime at
 * completion means a better run. A stored best time has to be written before start() to be seen.
 */
#include <gtest/gtest.h>

#include <limits>

#include "hud/TimeTakenLabel.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Text.h"
#include "support/ModeLevel.h"

namespace busline {
namespace {

using testing::CityLevel;

TEST(TimeManagerFormat, MinutesAndSecondsOfAtLeastTwoDigits) {
    // Fractions are cut off, not rounded: 59.9 s reads 00:59 and 61.5 s reads 01:01. Minutes do
    // not roll over into hours, so 6000 s reads 100:00.
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{300, "05:00"},   {59.9f, "00:59"}, {3600, "60:00"},
                 {6000, "100:00"}, {0, "00:00"},     {61.5f, "01:01"}};
    for (auto c : cases)
        EXPECT_EQ(TimeManager::FormatTime(c.seconds), c.text) << c.seconds;
}

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override { l.start(); }
    TimeManager& t() { return *l.timer; }
    // The index 3 is the number at the end of the store key BestTime_Level3 used below.
    CityLevel l{3};
};

TEST_F(TimeManagerTest, LabelsStartWhiteAndTurnRedUnderAMinute) {
    EXPECT_EQ(t().totalTimeText->text, "05:00");
    EXPECT_EQ(t().remainingTimeText->text, "05:00");
    EXPECT_EQ(t().bestTimeText->text, " --:--");
    // 300 - 240.5 leaves 59.5 s, just under the minute, which is cut to 00:59.
    l.run(240.5);
    EXPECT_EQ(t().remainingTimeText->text, "00:59");
    EXPECT_EQ(t().remainingTimeText->color, (bl::Color{1, 0, 0, 1}));
}

TEST_F(TimeManagerTest, CountsRealTimeThroughTimeScaleZeroButNotThroughPause) {
    // With the scale at zero no scaled time passes, so the drop from 300 to 290 must come from
    // real frame time.
    l.engine.setTimeScale(0);
    l.run(10);
    // The countdown sums 32-bit frame times, so it drifts by a few milliseconds.
    EXPECT_NEAR(t().currentTime, 290, 0.01);
    t().SetPaused(true);
    l.run(10);
    EXPECT_NEAR(t().currentTime, 290, 0.01);
    t().SetPaused(false);
    l.run(10);
    EXPECT_NEAR(t().currentTime, 280, 0.01);
}

TEST_F(TimeManagerTest, RunningOutFailsThroughTheFlowController) {
    // Runs 0.1 s past the end, so the zero below shows that the countdown stops there and does not
    // go negative.
    l.run(300.1);
    EXPECT_TRUE(t().isLevelFailed);
    EXPECT_FLOAT_EQ(t().currentTime, 0);
    EXPECT_TRUE(l.active(l.ui->sadPanel));
    EXPECT_FALSE(t().remainingTimeText->object().activeSelf());
    // The fail panel follows the sad panel after about 3 s, so the wait is a little longer.
    l.run(3.1);
    EXPECT_TRUE(l.active(l.ui->FailPanel));

    t().CompleteLevel();
    EXPECT_FALSE(t().isLevelComplete) << "a failed level cannot be completed";
    EXPECT_FALSE(l.engine.store().has("BestTime_Level3"));
}

TEST_F(TimeManagerTest, CompletionStoresOnlyAStrictlyBetterTime) {
    // 200 s left of 300 is 100 s taken, which is stored as the first best time and shown as 01:40.
    t().currentTime = 200;
    t().CompleteLevel();
    EXPECT_FLOAT_EQ(l.engine.store().readFloat("BestTime_Level3"), 100);
    EXPECT_EQ(t().completionTotalTimeText->text, " 05:00");
    EXPECT_EQ(t().completionRemainingTimeText->text, " 03:20");
    EXPECT_EQ(t().completionBestTimeText->text, " 01:40");
    EXPECT_FALSE(t().remainingTimeText->object().activeSelf());

    t().InitializeTimer();
    t().currentTime = 200;  // exactly the stored best again
    t().CompleteLevel();
    EXPECT_FLOAT_EQ(l.engine.store().readFloat("BestTime_Level3"), 100);
    // Half a second more left makes 99.5 s taken, which beats the stored 100. This last completion
    // is stored without another InitializeTimer.
    t().currentTime = 200.5f;
    t().CompleteLevel();
    EXPECT_FLOAT_EQ(l.engine.store().readFloat("BestTime_Level3"), 99.5f);
}

TEST_F(TimeManagerTest, TheCompletionPanelShowsTheTimeThePlayerTook) {
    bl::Object* line = l.s->create("Your Time", l.ui->completeGame.get());
    auto* taken = bl::Registry::attach<TimeTakenLabel>(*line);
    taken->label = bl::Registry::attach<bl::Text>(*line);
    l.run(1);
    EXPECT_EQ(taken->label->text, "") << "nothing to show before the level is complete";
    // Overwrites what the countdown left, so the time taken is 300 - 138.6 = 161.4 s, shown as
    // 02:41.
    t().currentTime = 138.6f;
    t().CompleteLevel();
    l.run(1.0 / 30);
    EXPECT_EQ(taken->label->text, " 02:41") << "300 s allowed, 138.6 s left";
    EXPECT_EQ(t().completionTotalTimeText->text, " 05:00") << "the time allowed, beside it";
}

// "Your time" and "Time left" add up to the level time, whatever the fractions.
TEST(TimeManager, TheCompletionPanelsTwoTimesAddUpToTheLevelTime) {
    // Cutting both times separately would lose a second: 278.6 s left is 21.4 s taken, and 00:21
    // with 04:38 makes 04:59. The time left is shown as the level time less the whole seconds
    // taken, here 04:39.
    struct Case {
        float left;
        const char* taken;
        const char* remaining;
    } cases[] = {{278.6f, " 00:21", " 04:39"},
                 {200, " 01:40", " 03:20"},
                 {0.4f, " 04:59", " 00:01"},
                 {299.99f, " 00:00", " 05:00"},
                 {0, " 05:00", " 00:00"}};
    for (auto c : cases) {
        CityLevel l{3};
        bl::Object* line = l.s->create("Your Time", l.ui->completeGame.get());
        auto* taken = bl::Registry::attach<TimeTakenLabel>(*line);
        taken->label = bl::Registry::attach<bl::Text>(*line);
        l.start();
        l.timer->currentTime = c.left;
        l.timer->CompleteLevel();
        // One frame is run before reading, so that the label can take up the finished time.
        l.run(1.0 / 30);
        EXPECT_EQ(taken->label->text, c.taken) << c.left << " s left";
        EXPECT_EQ(l.timer->completionRemainingTimeText->text, c.remaining) << c.left << " s left";
    }
}

TEST_F(TimeManagerTest, PausedCompletionIsIgnored) {
    t().SetPaused(true);
    t().CompleteLevel();
    EXPECT_FALSE(t().isLevelComplete);
}

TEST(TimeManager, BestTimeIsSharedByLevelIndexAcrossModes) {
    CityLevel l(3);
    // The key holds the level index and no mode, which is why modes share it.
    l.engine.store().writeFloat("BestTime_Level3", 42);
    l.start();
    EXPECT_EQ(l.timer->bestTimeText->text, " 00:42");
}

TEST(TimeManager, ShortLevelTimeStartsWhiteAndTurnsRedOnTheFirstCountedFrame) {
    CityLevel l(1);
    l.timer->totalLevelTime = 30;
    l.start();
    // Starts the countdown afresh so the colour is read before a frame is counted. 30 s is already
    // under the minute, yet the label stays white until the next frame compares the time.
    l.timer->InitializeTimer();
    EXPECT_EQ(l.timer->remainingTimeText->color, (bl::Color{1, 1, 1, 1}));
    l.run(1.0 / 30);
    EXPECT_EQ(l.timer->remainingTimeText->color, (bl::Color{1, 0, 0, 1}));
}

TEST_F(TimeManagerTest, ResetKeepsTheLoadedBestTime) {
    // The 12 is set on the timer alone and not in the store, so a reset that loaded the best time
    // again would lose it.
    t().bestTime = 12;
    t().ResetLevel();
    EXPECT_FLOAT_EQ(t().bestTime, 12);
    EXPECT_FLOAT_EQ(t().currentTime, 300);
}

}  // namespace
}  // namespace busline
