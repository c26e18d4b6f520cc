#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "support/ModeLevel.h"
#include "support/RecordingAds.h"

namespace busline {
namespace {

using testing::ModeLevel;

// What each mode's opening shows at its end.
template <class M>
bl::ObjectHandle handOverOf(ModeLevel<M>& l) {
    if constexpr (std::is_same_v<M, GameManager>) return l.ui->engStartBtn;
    return l.ui->instruction;
}

struct OpeningCase {
    const char* mode;
    int level;
    double seconds;  // 0: hands over in the first frame
};

template <class M>
void expectOpening(const OpeningCase& c, int levels) {
    ModeLevel<M> l(c.level, 0, levels);
    l.start();
    bl::ObjectHandle handOver = handOverOf(l);
    if (c.seconds == 0) {
        EXPECT_TRUE(l.active(handOver)) << c.mode << " " << c.level;
        EXPECT_FALSE(l.active(l.ui->skipButton)) << c.mode << " " << c.level;
        return;
    }
    EXPECT_TRUE(l.active(l.ui->skipButton)) << c.mode << " " << c.level;
    l.run(c.seconds - 0.05);
    EXPECT_FALSE(l.active(handOver)) << c.mode << " " << c.level;
    l.run(0.1);
    EXPECT_TRUE(l.active(handOver)) << c.mode << " " << c.level;
    EXPECT_FALSE(l.active(l.ui->skipButton)) << c.mode << " " << c.level;
    EXPECT_TRUE(l.manager->mainCam->enabled());
}

TEST(ModeManagerOpening, EachModeWaitsItsOwnOpeningTime) {
    const OpeningCase city[] = {{"city", 0, 45},    {"city", 1, 13.3}, {"city", 4, 22.5},
                                {"city", 10, 13.6}, {"city", 11, 14},  {"city", 12, 0}};
    const OpeningCase parking[] = {{"parking", 0, 57},
                                   {"parking", 2, 33.5},
                                   {"parking", 9, 25},
                                   {"parking", 11, 35},
                                   {"parking", 12, 0}};
    const OpeningCase offRoad[] = {
        {"off-road", 0, 37},  {"off-road", 2, 21.5}, {"off-road", 4, 11}, {"off-road", 10, 30},
        {"off-road", 12, 11}, {"off-road", 14, 15},  {"off-road", 15, 0}};
    const OpeningCase openWorld[] = {
        {"open world", 0, 35}, {"open world", 7, 35}, {"open world", 15, 35}};
    for (const auto& c : city)
        expectOpening<GameManager>(c, 16);
    for (const auto& c : parking)
        expectOpening<ParkingManager>(c, 16);
    for (const auto& c : offRoad)
        expectOpening<GameManagerOffRoad>(c, 16);
    for (const auto& c : openWorld)
        expectOpening<OpenWorldManager>(c, 16);
}

// The city leaves the black screen alone; the other modes hide it when the opening time is up,
// not when the player skips.
template <class M>
void expectBlackScreen(bool hiddenAtTheEnd, double opening) {
    ModeLevel<M> l(0);
    l.ui->blackScreen->setActive(true);
    l.start();
    l.run(1);
    l.manager->Skip();
    EXPECT_TRUE(l.active(handOverOf(l))) << "the skip hands over at once";
    EXPECT_TRUE(l.active(l.ui->blackScreen));
    EXPECT_TRUE(l.active(l.ui->skipButton));
    l.run(opening);
    EXPECT_EQ(l.active(l.ui->blackScreen), !hiddenAtTheEnd);
    EXPECT_FALSE(l.active(l.ui->skipButton));
}

TEST(ModeManagerSkip, BlackScreenStaysUpUntilTheOpeningTimeRunsOut) {
    expectBlackScreen<GameManager>(false, 45);
    expectBlackScreen<ParkingManager>(true, 57);
    expectBlackScreen<GameManagerOffRoad>(true, 37);
    expectBlackScreen<OpenWorldManager>(true, 35);
}

// A second press, or one after the opening has handed over, shows nothing again.
template <class M>
void expectSkipOnce(double opening) {
    for (bool afterTheOpening : {false, true}) {
        ModeLevel<M> l(0);
        l.start();
        if (afterTheOpening) {
            l.run(opening + 0.1);
        } else {
            l.manager->Skip();
        }
        bl::ObjectHandle handOver = handOverOf(l);
        handOver->setActive(false);  // the player moved on
        l.manager->Skip();
        EXPECT_FALSE(l.active(handOver)) << (afterTheOpening ? "after the hand-over" : "twice");
    }
}

TEST(ModeManagerSkip, ActsOncePerOpening) {
    expectSkipOnce<GameManager>(45);
    expectSkipOnce<ParkingManager>(57);
    expectSkipOnce<GameManagerOffRoad>(37);
    expectSkipOnce<OpenWorldManager>(35);
}

template <class M>
void expectCreation(bool resetsVolume, const std::vector<std::string>& askedAtCreation,
                    const std::string& missingEnvironment) {
    ModeLevel<M> l(12, 0, 16);
    testing::RecordingAds* ads = bl::Registry::attach<testing::RecordingAds>(*l.s->create("Ads"));
    // The start-up scene's facade is alive before any level's manager is created.
    AdsManager::instance = bl::Handle<AdsManager>(ads);
    bl::AudioSystem::of(l.engine).setListenerVolume(0.3f);
    l.start();
    EXPECT_FLOAT_EQ(bl::AudioSystem::of(l.engine).listenerVolume(), resetsVolume ? 1 : 0.3f);
    EXPECT_TRUE(l.engine.log().contains(missingEnvironment));
    std::vector<std::string> creation;
    for (const auto& a : ads->asked) {
        if (a == "HideAllBanners") creation.push_back(a);
    }
    EXPECT_EQ(creation, askedAtCreation);
    AdsManager::instance = nullptr;
}

TEST(ModeManagerCreation, VolumeBannersAndEnvironmentDifferByMode) {
    expectCreation<GameManager>(true, {"HideAllBanners"},
                                "Environment prefab 'mirva envir' not found in Resources!");
    expectCreation<ParkingManager>(true, {"HideAllBanners"},
                                   "Environment prefab 'mirva envir' not found in Resources!");
    expectCreation<GameManagerOffRoad>(false, {},
                                       "Environment prefab 'Terrain' not found in Resources!");
    expectCreation<OpenWorldManager>(true, {},
                                     "Environment prefab 'mirva envir' not found in resources!");
}

TEST(ModeManagerEngineStart, OpenWorldTrafficWaitsForTheEngine) {
    ModeLevel<OpenWorldManager> l(0);
    l.start();
    l.manager->Skip();
    l.run(1);
    EXPECT_FALSE(l.active(l.manager->trafficManager));
    l.manager->EngineStartButton();
    l.run(2.9);
    EXPECT_FALSE(l.active(l.manager->trafficSpawn));
    l.run(0.2);
    EXPECT_TRUE(l.active(l.manager->trafficManager));
    EXPECT_TRUE(l.active(l.manager->trafficSpawn));
    EXPECT_TRUE(l.vehicle(l.manager->player)->engineRunning);
    EXPECT_FALSE(l.engine.log().contains("Set Camera if you want"));
}

TEST(ModeManagerEngineStart, ParkingTouchesNoTraffic) {
    ModeLevel<ParkingManager> l(12, 0, 13);
    l.start();
    l.manager->EngineStartBtn();
    l.run(3.1);
    EXPECT_FALSE(l.active(l.manager->trafficManager));
    EXPECT_TRUE(l.vehicle(l.manager->player)->engineRunning);
}

// The off-road scene binds its gate buttons to the manager's operation by name.
TEST(GameManagerOffRoad, GateAnimationThroughItsBindingSetsOpenAndClose) {
    struct NoRefs : bl::RefResolver {
        bl::Object* findObject(std::string_view) const override { return nullptr; }
    } refs;
    ModeLevel<GameManagerOffRoad> l(1, 0, 15);
    l.start();
    auto* animator = l.manager->player->get<bl::Animator>();
    const bl::ClassInfo* info = l.manager->classInfo();
    for (bool isOpening : {true, false}) {
        EXPECT_EQ(info->operation("GateAnimation")->invoke(info->self(l.manager), isOpening, refs),
                  "");
        EXPECT_EQ(animator->getBool("open"), isOpening);
        EXPECT_EQ(animator->getBool("close"), !isOpening);
    }
}

TEST(OpenWorldManager, WindowShowsDuringTheOpeningOnly) {
    ModeLevel<OpenWorldManager> l(0);
    l.manager->window = l.s->create("Window");
    l.manager->window->setActive(false);
    l.start();
    EXPECT_TRUE(l.active(l.manager->window));
    l.run(35.1);
    EXPECT_FALSE(l.active(l.manager->window));
    EXPECT_TRUE(l.active(l.ui->instruction));
}

TEST(OpenWorldManager, SkipHidesTheWindowWithItsSkipObjectOnly) {
    for (bool hasSkipObject : {false, true}) {
        ModeLevel<OpenWorldManager> l(0);
        l.manager->window = l.s->create("Window");
        if (hasSkipObject) l.manager->skipObject = l.s->create("Skip object");
        l.start();
        l.manager->Skip();
        EXPECT_EQ(l.engine.log().contains("skip object not found!"), !hasSkipObject);
        EXPECT_EQ(l.active(l.manager->window), !hasSkipObject);
        EXPECT_FALSE(l.active(l.manager->skipObject));
        EXPECT_TRUE(l.active(l.ui->instruction));
    }
}

TEST(OpenWorldManager, TakesTheLevelAndBusFromTheSharedState) {
    ModeLevel<OpenWorldManager> l(4, 1);
    l.start();
    EXPECT_EQ(l.manager->selectedLevel, 4);
    EXPECT_EQ(l.manager->player.get(), l.manager->players[1].get());
    EXPECT_TRUE(l.active(l.manager->openWorldLevelInFo[4].level));
}

}  // namespace
}  // namespace busline
