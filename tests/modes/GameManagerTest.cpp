#include <gtest/gtest.h>

#include "support/ModeLevel.h"

namespace busline {
namespace {

using testing::CityLevel;

// One opening per level index: nothing is handed over a frame before the opening time, and
// everything is a frame after it.
TEST(GameManagerOpening, HandsOverAfterEachLevelsOpeningTime) {
    const double openingSeconds[12] = {45, 13.3, 14.5, 18, 22.5, 20, 20, 18, 14.5, 20, 13.6, 14};
    for (int level = 0; level < 12; ++level) {
        CityLevel l(level);
        l.start();
        const LevelInfo& info = l.city->cityModeLevelInfo[static_cast<size_t>(level)];
        EXPECT_TRUE(l.active(info.level));
        EXPECT_TRUE(l.active(info.startCutScene));
        EXPECT_TRUE(l.active(l.ui->skipButton));
        EXPECT_TRUE(l.active(l.city->trafficManager));
        const double opening = openingSeconds[level];
        l.run(opening - 0.05);
        EXPECT_FALSE(l.active(l.ui->engStartBtn)) << "level " << level;
        l.run(0.1);
        EXPECT_TRUE(l.active(l.ui->engStartBtn)) << "level " << level;
        EXPECT_FALSE(l.active(l.ui->skipButton));
        EXPECT_FALSE(l.active(info.startCutScene));
        EXPECT_TRUE(l.city->mainCam->enabled());
    }
}

TEST(GameManagerOpening, PlacesTheGarageBusAtTheLevelStart) {
    CityLevel l(3, 1);
    l.start();
    bl::Object* bus = l.city->player.get();
    ASSERT_EQ(bus, l.city->players[1].get());
    EXPECT_TRUE(bus->activeInHierarchy());
    EXPECT_NEAR(bus->position().x, 30, 1e-4);
    EXPECT_NEAR(bus->position().z, 5, 1e-4);
}

TEST(GameManagerOpening, EmptyGarageSlotFallsBackToTheLevelsOwnBus) {
    CityLevel l(2, 2);
    l.start();
    EXPECT_EQ(l.city->player.get(), l.city->cityModeLevelInfo[2].player.get());
}

TEST(GameManagerOpening, TestingSettingsWinOverTheSharedState) {
    CityLevel l(5, 0);
    l.city->isTesting = true;
    l.city->levelIndex = 7;
    l.city->playerIndex = 1;
    l.start();
    EXPECT_EQ(l.city->selectedLevel, 7);
    EXPECT_EQ(l.city->player.get(), l.city->players[1].get());
}

TEST(GameManagerOpening, LevelsPastTwelveHandOverInTheFirstFrame) {
    CityLevel l(12);
    l.city->cityModeLevelInfo.push_back(l.city->cityModeLevelInfo[0]);
    l.start();
    EXPECT_FALSE(l.active(l.ui->skipButton));
    EXPECT_TRUE(l.active(l.ui->engStartBtn));
    EXPECT_TRUE(l.city->mainCam->enabled());
}

TEST(GameManagerOpening, LevelZeroShowsItsExtraObjectWhenTheOpeningEnds) {
    CityLevel l(0);
    l.start();
    l.run(44.9);
    EXPECT_FALSE(l.active(l.city->showObjects[0]));
    l.run(0.2);
    EXPECT_TRUE(l.active(l.city->showObjects[0]));
}

struct SkipCase {
    int level;
    std::vector<int> on, off;
};

TEST(GameManagerSkip, SwitchesEachLevelsObjectsAndHandsOverAtOnce) {
    const SkipCase cases[] = {{0, {0}, {}}, {10, {}, {2, 3}}, {11, {1}, {2, 4}}, {3, {}, {}}};
    for (const auto& c : cases) {
        CityLevel l(c.level);
        for (int i : {2, 3, 4})
            l.city->showObjects[static_cast<size_t>(i)]->setActive(true);
        l.start();
        l.run(1);
        l.city->Skip();
        EXPECT_TRUE(l.active(l.ui->engStartBtn)) << "level " << c.level;
        EXPECT_TRUE(l.city->mainCam->enabled());
        EXPECT_FALSE(l.active(l.city->skipObject[static_cast<size_t>(c.level)]));
        EXPECT_TRUE(l.active(l.ui->skipButton)) << "stays until the opening time is up";
        for (int i : c.on)
            EXPECT_TRUE(l.active(l.city->showObjects[size_t(i)])) << c.level << ":" << i;
        for (int i : c.off)
            EXPECT_FALSE(l.active(l.city->showObjects[size_t(i)])) << c.level << ":" << i;
    }
}

TEST(GameManagerSkip, OpeningStillEndsOnTimeButHandsOverNothingMore) {
    CityLevel l(3);
    l.start();
    l.run(2);
    l.city->Skip();
    l.ui->engStartBtn->setActive(false);  // pressed meanwhile
    l.engine.setTimeScale(0.5);
    l.run(2 * 16.1);
    EXPECT_FALSE(l.active(l.ui->skipButton));
    EXPECT_DOUBLE_EQ(l.engine.timeScale(), 1);
    EXPECT_FALSE(l.active(l.ui->engStartBtn)) << "the skipped opening does not show it again";
}

TEST(GameManagerSkip, LevelElevenShowsItsObjectAgainWhenTheWaitEnds) {
    CityLevel l(11);
    l.start();
    l.city->Skip();
    l.city->showObjects[1]->setActive(false);
    l.run(14.1);
    EXPECT_TRUE(l.active(l.city->showObjects[1]));
    EXPECT_FALSE(l.active(l.city->showObjects[2]));
}

TEST(GameManagerEngineStart, PlaysTheSoundThenShowsControlsAndStartsTheEngine) {
    CityLevel l(12);
    l.city->cityModeLevelInfo.push_back(l.city->cityModeLevelInfo[0]);
    l.start();
    l.city->EngineStartBtn();
    EXPECT_EQ(l.ui->StartingSound->playCount(), 1);
    l.run(2.45);
    EXPECT_TRUE(l.active(l.ui->engStartBtn));
    l.run(0.1);
    EXPECT_FALSE(l.active(l.ui->engStartBtn));
    EXPECT_FALSE(l.active(l.ui->vehicleControlsCanvas));
    EXPECT_FALSE(l.vehicle(l.city->player)->engineRunning);
    l.run(0.5);
    EXPECT_TRUE(l.active(l.ui->vehicleControlsCanvas));
    EXPECT_TRUE(l.vehicle(l.city->player)->engineRunning);
    EXPECT_TRUE(l.engine.log().contains("Set Camera if you want"));
}

TEST(GameManagerEngineStart, TwoPressesRunTwoSequences) {
    CityLevel l(12);
    l.city->cityModeLevelInfo.push_back(l.city->cityModeLevelInfo[0]);
    l.start();
    l.city->EngineStartBtn();
    l.run(1);
    l.city->EngineStartBtn();
    l.run(4);
    EXPECT_EQ(l.ui->StartingSound->playCount(), 2);
    EXPECT_EQ(l.engine.log().count("Set Camera if you want"), 2u);
}

TEST(GameManager, GateAnimationSetsOpenAndCloseOppositely) {
    CityLevel l(1);
    l.start();
    auto* animator = l.city->player->get<bl::Animator>();
    l.city->GateAnimation(true);
    EXPECT_TRUE(animator->getBool("open"));
    EXPECT_FALSE(animator->getBool("close"));
    l.city->GateAnimation(false);
    EXPECT_FALSE(animator->getBool("open"));
    EXPECT_TRUE(animator->getBool("close"));
}

TEST(GameManager, SecondManagerDestroysItsOwnObject) {
    CityLevel l(1);
    bl::Object* second = l.s->create("Second");
    bl::Registry::attach<GameManager>(*second);
    bl::ObjectHandle handle = second;
    l.start();
    l.run(0.1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(GameManager::instance.get(), l.city);
}

TEST(GameManager, MissingEnvironmentIsLoggedAndTheLevelGoesOn) {
    CityLevel l(12);
    l.city->cityModeLevelInfo.push_back(l.city->cityModeLevelInfo[0]);
    l.start();
    EXPECT_TRUE(
        l.engine.log().contains("Environment prefab 'mirva envir' not found in Resources!"));
    EXPECT_TRUE(l.active(l.ui->engStartBtn));
}

}  // namespace
}  // namespace busline
