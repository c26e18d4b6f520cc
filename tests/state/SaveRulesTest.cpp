/*
 * Pins down the rules by which progress, money, controls and milestones are saved, without an
 * engine or a scene. Most rules are plain functions from stored numbers to new ones and are
 * checked by tables; those that write get a MemoryKeyStore. Key names are spelled out as literals
 * where their exact form matters, because a save finds its values only under the same text.
 */
#include <gtest/gtest.h>

#include "platform/store/MemoryKeyStore.h"
#include "state/Keys.h"
#include "state/SaveRules.h"

namespace busline {
namespace {

TEST(Keys, NumberedKeysAppendTheDecimalFormWithoutSeparator) {
    EXPECT_EQ(Keys::bestTime(7), "BestTime_Level7");
    EXPECT_EQ(Keys::bestTime(12), "BestTime_Level12");
    EXPECT_EQ(Keys::numbered("UnlockLevel", -3), "UnlockLevel-3");
    // Not the key that numbered("UnlockLevel", 12) gives, which has no underscore.
    EXPECT_EQ(Keys::scriptedLevelStarted(2), "UnlockLevel_12");
    EXPECT_EQ(Keys::busLock("Coach"), "CoachistractorLocked");
}

TEST(SaveRules, ProgressAdvancesOnlyFromTheHighestUnlockedLevel) {
    // Progress moves by one only when the completed level equals it: 11 after level 11 gives 12.
    // Replaying level 2 at progress 5 changes nothing, and neither does a level above the
    // progress, such as 4 at 3.
    struct Case {
        int progress, level, after;
    } cases[] = {{0, 0, 1}, {5, 2, 5}, {11, 11, 12}, {3, 4, 3}};
    for (auto c : cases) {
        EXPECT_EQ(SaveRules::progressAfterCompletion(c.progress, c.level), c.after)
            << c.progress << " after level " << c.level;
    }
    // The second argument is the number of buttons; they count from 0, so with 12 of them progress
    // stops at 11.
    EXPECT_EQ(SaveRules::progressAfterVideoUnlock(10, 12), 11);
    EXPECT_EQ(SaveRules::progressAfterVideoUnlock(11, 12), 11) << "never past the last button";
}

TEST(SaveRules, PriceEqualToBalanceIsAffordable) {
    EXPECT_TRUE(SaveRules::canAfford(5000, 5000));
    EXPECT_FALSE(SaveRules::canAfford(4999, 5000));
}

TEST(SaveRules, ControlsCycleWheelTiltTouchAndIgnoresOtherValues) {
    using S = SaveRules::Scheme;
    // The stored number names the scheme this press selects, and the one for the following press
    // is written back: 0 selects the wheel and stores 1, and 2 selects touch and goes round to 0.
    // Any other number gives an empty result.
    struct Case {
        int stored;
        S select;
        int next;
    } cases[] = {{0, S::SteeringWheel, 1}, {1, S::Tilt, 2}, {2, S::TouchButtons, 0}};
    for (auto c : cases) {
        auto step = SaveRules::nextControls(c.stored);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->select, c.select);
        EXPECT_EQ(step->store, c.next);
    }
    EXPECT_FALSE(SaveRules::nextControls(5));
    EXPECT_FALSE(SaveRules::nextControls(-1));
}

TEST(SaveRules, CompletionsRaiseEveryMilestoneReachedAndOnlyThose) {
    // The saved keys, written out: a renamed key would lose the players' milestones.
    const char* const milestones[] = {"FirstLevelCompleted", "ThreeLevelsCompleted",
                                      "FiveLevelsCompleted", "SevenLevelsCompleted",
                                      "NineLevelsCompleted"};
    // The thresholds are 1, 3, 5, 7 and 9, so 8 completions raise four milestones and 40 raise no
    // more than 9 do.
    struct Case {
        int completions;
        int raised;  // how many milestones, from the first
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {8, 4}, {9, 5}, {40, 5}};
    for (auto c : cases) {
        // A fresh store for each case, since a milestone left by an earlier one would pass for
        // raised. The check asks whether the key exists, so an unreached milestone must not be
        // written even as 0.
        bl::MemoryKeyStore store;
        SaveRules::recordCompletions(store, c.completions);
        EXPECT_EQ(store.readInt("LevelsCompleted", -1), c.completions);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(store.has(milestones[k]), k < c.raised)
                << c.completions << " completions, " << milestones[k];
        }
    }
}

TEST(SaveRules, CoinsAreReadModifyWriteOfTheStoredBalance) {
    bl::MemoryKeyStore store;
    // A store without a balance counts as 0.
    EXPECT_EQ(SaveRules::addCoins(store, 1200), 1200);
    store.writeInt(Keys::TotalCash, -50);
    EXPECT_EQ(SaveRules::addCoins(store, 1200), 1150) << "a negative balance is used as stored";
}

TEST(SaveRules, CoinsStopAtTheLimitsOfA32BitBalance) {
    // The sum has to be limited before it is an int again, as signed overflow is undefined:
    // 2147483600 + 250 is 203 too many and stays at 2147483647. The limit applies at the bottom
    // too, and a spend from near the top is exact.
    struct Case {
        int balance, delta, after;
    } cases[] = {
        {2147483600, 250, 2147483647},    // an achievement reward past the top
        {2147482447, 1200, 2147483647},   // a completion landing exactly on it
        {2147483647, 1200, 2147483647},   // already there
        {2147483000, -2500, 2147480500},  // a refuel from a balance near the top
        {-2147483000, -2500, -2147483648},
    };
    for (auto c : cases) {
        bl::MemoryKeyStore store;
        store.writeInt(Keys::TotalCash, c.balance);
        EXPECT_EQ(SaveRules::addCoins(store, c.delta), c.after) << c.balance << " + " << c.delta;
        // The returned balance and the stored one must agree, also where the sum was cut.
        EXPECT_EQ(store.readInt(Keys::TotalCash, 0), c.after);
    }
}

}  // namespace
}  // namespace busline
