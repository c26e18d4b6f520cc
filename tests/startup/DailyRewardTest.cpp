/*
 * Checks the daily reward from the calendar's rule up to the player's balance. The calendar is
 * first run alone on chosen dates, with the engine's store carrying the last claim from one
 * instance to the next. The game's own scene is then played through its buttons, which ties a
 * claim to TotalCash and the close button to the scene change. The last tests put single
 * components into the small ServiceWorld build, where the scene order and the number of listeners
 * are under the test's control.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/rewards/CalendarDate.h"
#include "platform/rewards/LocalRewardCalendar.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "services/ServiceWorld.h"
#include "startup/DailyRewardsScreen.h"
#include "startup/IntegrationDailyRewards.h"

namespace busline {
namespace {

// Fixes today's date, so that no result depends on the clock of the machine.
bl::LocalRewardCalendar::Settings on(const char* day) {
    bl::LocalRewardCalendar::Settings s;
    s.today = bl::CalendarDate::parse(day);
    return s;
}

// The calendar on a run of days, one start of the game a day on the same save: which day each
// claim pays (0: nothing to claim).
TEST(LocalRewardCalendar, OneClaimADayAndAMissedDayStartsTheWeekAgain) {
    struct Case {
        const char* name;
        std::vector<const char*> days;
        std::vector<int> paid;
    };
    // A refused claim must leave the record alone. In "two dates in turn" the 22nd pays nothing
    // and the 23rd stays on record; had the 22nd been stored, the second 23rd would count as the
    // next day and pay 2. Likewise the 25th pays 3 because the 24th is still the last claim after
    // the visit to the 20th.
    const Case cases[] = {
        {"same day twice", {"2026-12-23", "2026-12-23"}, {1, 0}},
        {"next days", {"2026-12-23", "2026-12-24", "2026-12-25"}, {1, 2, 3}},
        {"a missed day", {"2026-12-23", "2026-12-24", "2026-12-26"}, {1, 2, 1}},
        {"across a month", {"2026-01-31", "2026-02-01"}, {1, 2}},
        {"clock set back", {"2026-12-23", "2026-12-22"}, {1, 0}},
        {"two dates in turn",
         {"2026-12-23", "2026-12-22", "2026-12-23", "2026-12-22"},
         {1, 0, 0, 0}},
        {"back, then the next day",
         {"2026-12-23", "2026-12-24", "2026-12-20", "2026-12-25"},
         {1, 2, 0, 3}},
        {"after day 7",
         {"2026-12-01", "2026-12-02", "2026-12-03", "2026-12-04", "2026-12-05", "2026-12-06",
          "2026-12-07", "2026-12-08"},
         {1, 2, 3, 4, 5, 6, 7, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One engine for each case: its store starts empty and then outlives the calendars made
        // for the single days, as a save outlives a run of the game.
        bl::Engine engine;
        std::vector<int> paid;
        for (const char* day : c.days) {
            bl::LocalRewardCalendar calendar(engine, on(day));
            // Stays 0 when the claim notifies nobody, which is also how the table writes a day
            // without payment.
            int told = 0;
            calendar.addClaimListener([&](int d) { told = d; });
            // Read before the claim, because claiming changes what is claimable.
            const int claimable = calendar.claimableDay();
            EXPECT_EQ(calendar.claim(), claimable != 0);
            EXPECT_EQ(told, claimable) << "the notification carries the claimed day";
            paid.push_back(told);
        }
        EXPECT_EQ(paid, c.paid);
    }
}

TEST(LocalRewardCalendar, ADamagedRecordStartsAtDayOne) {
    bl::Engine engine;
    // Neither value can come from a real claim: the text is no date and the days run from 1 to 7.
    // Both are written before the calendar is made, and it then reports 0, no day claimed yet.
    engine.store().writeText(bl::LocalRewardCalendar::kLastDateKey, "yesterday");
    engine.store().writeInt(bl::LocalRewardCalendar::kLastDayKey, 99);
    bl::LocalRewardCalendar calendar(engine, on("2026-12-23"));
    EXPECT_EQ(calendar.lastClaimedDay(), 0);
    EXPECT_EQ(calendar.claimableDay(), 1);
}

// The game's own daily-reward scene: a claim pays its prize into the balance exactly once.
class DailyRewardScene : public ::testing::Test {
protected:
    // The classes and the calendar are in place before the scene loads, since its components are
    // created from the one and use the other. Returns void because ASSERT_TRUE needs that.
    void open(const char* day) {
        registerGameClasses(registry);
        engine.addSystem<bl::RewardCalendar>(
            std::make_unique<bl::LocalRewardCalendar>(engine, on(day)));
        ASSERT_TRUE(loader.readBuildList());
        ASSERT_TRUE(loader.load("DAilyReward"));
        engine.runFrame(0);
        engine.runFrame(0);
    }
    std::string press(const char* button) {
        return engine.activeScene()
            .find(std::string("/Daily Reward/") + button)
            ->get<bl::Button>()
            ->click();
    }
    // Must stay the first member: the two references below are initialised from it, in order of
    // declaration. The content path is relative, so the tests have to run from the directory that
    // holds it.
    bl::Engine engine;
    bl::Registry& registry = engine.addSystem(std::make_unique<bl::Registry>());
    bl::SceneLoader& loader =
        engine.addSystem(std::make_unique<bl::SceneLoader>(engine, registry, "content"));
};

TEST_F(DailyRewardScene, AClaimPaysOnceAndTheCloseGoesOnToTheMainMenu) {
    engine.store().writeInt("TotalCash", 40);
    open("2026-12-23");
    EXPECT_EQ(press("Claim"), "");
    // Day 1 pays 100 on top of the 40 stored before the scene opened. A component registered twice
    // would give 240.
    EXPECT_EQ(engine.store().readInt("TotalCash", 0), 140) << "one listener, one payment";
    press("Claim");
    EXPECT_EQ(engine.store().readInt("TotalCash", 0), 140);
    press("Close");
    for (int i = 0; i < 3; ++i)
        engine.runFrame(1.0 / 30);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
}

// The leading :: is needed: inside busline, plain testing means busline::testing, where
// ServiceWorld lives, and not GoogleTest's namespace.
class DailyRewardsScreenTest : public ::testing::Test, public testing::ServiceWorld {};

TEST_F(DailyRewardsScreenTest, ClosingTheLastSceneOfTheBuildStartsOverAtTheFirst) {
    // "Later" has the highest index of the three scenes, 2, so the next index would be past the
    // end and Close has to wrap round to 0.
    ASSERT_TRUE(loader.load("Later"));
    run(kFrame);
    auto* screen = engine.activeScene().create("Screen")->add<DailyRewardsScreen>();
    run(kFrame);
    screen->Close();
    run(kFrame * 3);
    EXPECT_TRUE(engine.log().contains("This is the last scene. Restarting from the first scene."));
    EXPECT_EQ(scene(), "Startup");
}

TEST_F(DailyRewardsScreenTest, EveryEnabledListenerCreditsAndADisabledOneDoesNot) {
    engine.addSystem<bl::RewardCalendar>(
        std::make_unique<bl::LocalRewardCalendar>(engine, on("2026-12-23")));
    bl::Object* a = engine.activeScene().create("A");
    a->add<IntegrationDailyRewards>();
    bl::Object* b = engine.activeScene().create("B");
    b->add<IntegrationDailyRewards>();
    run(kFrame);
    // Switched off only after a frame in which it ran, so it has to stop listening and not merely
    // never start. If it still listened, the balance would be 200.
    b->setActive(false);
    ASSERT_TRUE(bl::RewardCalendar::of(engine)->claim());
    EXPECT_EQ(engine.store().readInt("TotalCash", 0), 100);
}

}  // namespace
}  // namespace busline
