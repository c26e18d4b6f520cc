/*
 * Runs the advertising facade against a simulated network and checks which units load, what
 * appears on screen, which flags change and what gets paid. ServiceWorld supplies the engine, the
 * network and the facade; started() gives a facade that is already initialised, while tests that
 * change its fields take facade() and call InitializeAds themselves. Network settings have to be
 * in place before the loads they affect. A show call is followed by some simulated time, and
 * watch() sees the ad on screen through to its close, after which rewards and reloads are checked.
 */
#include <gtest/gtest.h>

#include <functional>

#include "menu/MenuScene.h"
#include "services/ServiceWorld.h"
#include "vehicle/AdvancedFuelSystem.h"

namespace busline {
namespace {

using bl::AdFormat;

// A field of the fuel system through its table, as the console reaches it.
template <class T>
T& fuelField(AdvancedFuelSystem& fuel, const char* name) {
    const bl::ClassInfo* info = fuel.classInfo();
    // The cast is unchecked: T has to be the field's real type, and name a field that the table
    // knows. The reference points into the live component, so writing through it changes the
    // component.
    return *static_cast<T*>(info->field(name)->locate(info->self(&fuel)));
}
using Strings = std::vector<std::string>;

// The fixture is itself a world. Table tests create another one for every row instead, so that
// loads and saved values do not carry over from one row to the next.
class AdsManagerTest : public ::testing::Test, public testing::ServiceWorld {};

TEST_F(AdsManagerTest, DevicesBelow2048MBAreLowEndOnlyWithTheSwitchOn) {
    struct Case {
        int memoryMB;
        bool stopOnLowEnd;
        bool adsRun;
    };
    // The limit itself is not low-end: with the switch on, 2047 stops the ads and 2048 does not.
    // The third row shows that little memory alone changes nothing.
    for (Case c : {Case{2047, true, false}, Case{2048, true, true}, Case{2047, false, true}}) {
        SCOPED_TRACE(std::to_string(c.memoryMB) + " MB, switch " + (c.stopOnLowEnd ? "on" : "off"));
        testing::ServiceWorld w;
        w.device(c.memoryMB);
        AdsManager& ads = w.facade();
        // Set before the first frame, so the facade sees the switch and the memory size together
        // when it starts running.
        ads.StopShowingAdsOnLowEndDevices = c.stopOnLowEnd;
        w.run(kFrame);
        EXPECT_EQ(ads.minRamSize, 2048);
        EXPECT_FLOAT_EQ(ads.deviceRam, static_cast<float>(c.memoryMB));
        ads.InitializeAds();
        w.run(8);
        EXPECT_EQ(w.scene(), "Next") << "the start-up moves on either way";
        EXPECT_EQ(w.network().started(), c.adsRun);
        EXPECT_EQ(w.network().loads().empty(), !c.adsRun);
        EXPECT_EQ(ads.IsRewardedVideoReady(), c.adsRun);
        // Asked for in every row: on a stopped device the calls must do nothing, not merely find
        // nothing loaded by chance.
        ads.ShowBannerTop();
        ads.ShowInterstitial();
        w.run(1);
        EXPECT_EQ(w.network().visibleBanners().size(), c.adsRun ? 1u : 0u);
        EXPECT_EQ(!w.onScreen().empty(), c.adsRun);
    }
}

TEST_F(AdsManagerTest, TheFacadeSurvivesLoadsAndADuplicateRemovesItself) {
    AdsManager& ads = started();
    EXPECT_EQ(AdsManager::instance.get(), &ads);
    ASSERT_TRUE(loader.load("Startup"));
    run(kFrame);
    // Loading the scene again brings in a second facade. It is held by handle because it is gone
    // one frame later, while instance must still point to the first.
    const bl::ObjectHandle duplicate = facade().object().handle();
    run(kFrame);
    EXPECT_EQ(AdsManager::instance.get(), &ads);
    EXPECT_FALSE(duplicate);
}

TEST_F(AdsManagerTest, InterstitialsShowInSlotOrderAndAllFiveReloadAfterEveryShow) {
    AdsManager& ads = started();
    EXPECT_EQ(unitsLoaded(AdFormat::Interstitial),
              (Strings{"inter/0", "inter/1", "inter/2", "inter/3", "inter/4"}));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Remembers how many loads there were, so that the list taken after the show holds just
        // the new ones.
        const size_t mark = network().loads().size();
        ads.ShowInterstitial();
        run(kFrame);
        EXPECT_EQ(onScreen(), "inter/0") << "slot 0 is always preferred, not rotated";
        EXPECT_TRUE(ads.isAdAlreadyShowing);
        watch();
        EXPECT_EQ(onScreen(), "");
        EXPECT_FALSE(ads.isAdAlreadyShowing);
        run(3);
        Strings reloaded = unitsLoaded(AdFormat::Interstitial, mark);
        // Reloads may come in any order and more than once for a unit, so they are sorted and
        // stripped of repeats; what matters is that all five units are among them.
        std::sort(reloaded.begin(), reloaded.end());
        reloaded.erase(std::unique(reloaded.begin(), reloaded.end()), reloaded.end());
        EXPECT_EQ(reloaded, (Strings{"inter/0", "inter/1", "inter/2", "inter/3", "inter/4"}));
        // An id of 0 means an empty slot.
        for (bl::AdId slot : ads.interstitialAd)
            EXPECT_NE(slot, 0u) << "every slot is filled again";
    }
}

TEST_F(AdsManagerTest, WithTwoInterstitialUnitsOnlyTwoSlotsLoadUnlessTestAdsAreOn) {
    for (bool testAds : {false, true}) {
        SCOPED_TRACE(testAds ? "test ads" : "own units");
        testing::ServiceWorld w;
        AdsManager& ads = w.facade();
        ads.interstitialIds = {"inter/a", "inter/b"};
        ads.ShowTestAds = testAds;
        w.run(kFrame);
        ads.InitializeAds();
        w.run(8);
        // The round brackets make five copies of the test unit, one for each slot. With its own
        // units the facade loads as many slots as there are ids.
        const Strings expected = testAds
                                     ? Strings(5, bl::AdNetwork::testUnit(AdFormat::Interstitial))
                                     : Strings{"inter/a", "inter/b"};
        EXPECT_EQ(w.unitsLoaded(AdFormat::Interstitial), expected);
    }
}

TEST_F(AdsManagerTest, NoReadyInterstitialShowsNothingAndReloadsTheSlots) {
    // Has to come before started(), which already loads the interstitials; set later, the slots
    // would be full and the ad would show.
    network().settings().failing = {AdFormat::Interstitial};
    AdsManager& ads = started();
    const size_t mark = network().loads().size();
    ads.ShowInterstitial();
    run(3);
    EXPECT_EQ(onScreen(), "");
    EXPECT_FALSE(ads.isAdAlreadyShowing);
    EXPECT_EQ(unitsLoaded(AdFormat::Interstitial, mark).size(), 5u);
}

TEST_F(AdsManagerTest, BannerUnitsRotateAcrossSlotsAndAnEmptyFirstOneIsTheTestUnit) {
    struct Case {
        Strings ids;
        Strings expected;
    };
    const std::string test = bl::AdNetwork::testUnit(AdFormat::Banner);
    // Four banners are asked for, so the units wrap round: with three ids the fourth banner gets
    // number 3 modulo 3 = 0, the first one again. An empty first id turns into the test unit each
    // time its turn comes, not just once.
    for (const Case& c : {Case{{"banner/A", "banner/B", "banner/C"},
                               {"banner/A", "banner/B", "banner/C", "banner/A"}},
                          Case{{"", "banner/B"}, {test, "banner/B", test, "banner/B"}}}) {
        SCOPED_TRACE(c.ids.size());
        testing::ServiceWorld w;
        AdsManager& ads = w.facade();
        ads.bannerIds = c.ids;
        w.run(kFrame);
        ads.InitializeAds();
        w.run(1);
        ads.ShowBannerTop();
        ads.ShowAdaptiveBannerTop();
        ads.ShowRectangleBannerBottomLeft();
        ads.ShowSmartBannerBottom();
        // The list covers the whole run, so a match also shows that initialising loads no banner
        // by itself.
        EXPECT_EQ(w.unitsLoaded(AdFormat::Banner), c.expected);
    }
}

TEST_F(AdsManagerTest, AHiddenBannerComesBackWithoutANewLoad) {
    AdsManager& ads = started();
    ads.ShowAdaptiveBannerTop();
    run(1);
    ASSERT_EQ(network().visibleBanners().size(), 1u);
    const bl::AdId banner = network().visibleBanners()[0].id;
    EXPECT_TRUE(ads.bannerViewFullAdaptiveTopLoaded);
    EXPECT_TRUE(ads.bannerViewFullAdaptiveTopShowing);
    const size_t loads = unitsLoaded(AdFormat::Banner).size();

    // Loaded and showing are kept apart: hiding clears the second flag and leaves the first, and
    // that is what lets the next show reuse the banner.
    ads.HideTopBanner();
    EXPECT_TRUE(network().visibleBanners().empty());
    EXPECT_TRUE(ads.bannerViewFullAdaptiveTopLoaded);
    EXPECT_FALSE(ads.bannerViewFullAdaptiveTopShowing);

    ads.ShowAdaptiveBannerTop();
    // No time has run since the call, so the banner is back at once; the same id and an unchanged
    // number of loads show that it is the old one.
    ASSERT_EQ(network().visibleBanners().size(), 1u);
    EXPECT_EQ(network().visibleBanners()[0].id, banner);
    EXPECT_TRUE(ads.bannerViewFullAdaptiveTopShowing);
    EXPECT_EQ(unitsLoaded(AdFormat::Banner).size(), loads);
}

TEST_F(AdsManagerTest, HideOperationsHideByPositionAcrossKinds) {
    AdsManager& ads = started();
    // Two kinds of banner share the bottom left corner and a third stands at the top right. One
    // hide call has to remove both from the corner and leave the other alone.
    ads.ShowRectangleBannerBottomLeft();
    ads.ShowAdaptiveBannerBottomLeftCustomWidth();
    ads.ShowBannerTopRight();
    run(1);
    ASSERT_EQ(network().visibleBanners().size(), 3u);
    ads.HideBottomLeftBanner();
    ASSERT_EQ(network().visibleBanners().size(), 1u);
    EXPECT_EQ(network().visibleBanners()[0].position, bl::AdPosition::TopRight);
    ads.HideAllBanners();
    EXPECT_TRUE(network().visibleBanners().empty());
}

TEST_F(AdsManagerTest, EachRewardedVideoRunsItsOwnActionOnceWatchedToTheEnd) {
    // Each row pairs a show method with a check of its effect. savesNothing marks the rewards that
    // change the running game but must add no key to the store.
    struct Case {
        const char* name;
        void (AdsManager::*show)();
        std::function<void(testing::MenuScene&, AdvancedFuelSystem&, bl::KeyStore&)> check;
        bool savesNothing = false;
    };
    const Case cases[] = {
        {"GiveReward", &AdsManager::ShowRewardedVideoAd,
         [](testing::MenuScene& m, AdvancedFuelSystem&, bl::KeyStore&) {
             EXPECT_EQ(m.menu->BusData[1].isBusLocked, 0);
         },
         true},
        {"UnlockLevelCity", &AdsManager::ShowRewardedVideoAd2,
         [](testing::MenuScene&, AdvancedFuelSystem&, bl::KeyStore& store) {
             EXPECT_EQ(store.readInt("PlayedLevels", 0), 1);
         }},
        {"CoinAdd", &AdsManager::ShowRewardedVideoAd3,
         [](testing::MenuScene& m, AdvancedFuelSystem&, bl::KeyStore& store) {
             // The reward is 1000 on top of the 250 set below, and the menu's label has to follow
             // without a reload.
             EXPECT_EQ(store.readInt("TotalCash", 0), 1250);
             EXPECT_EQ(m.coinLabel(), "1250");
         }},
        {"UnlockLevelPark", &AdsManager::ShowRewardedVideoAd4,
         [](testing::MenuScene&, AdvancedFuelSystem&, bl::KeyStore& store) {
             EXPECT_EQ(store.readInt("PlayedLevel", 0), 1);
         }},
        {"FuelRefill", &AdsManager::ShowRewardedVideoAdFuel,
         [](testing::MenuScene&, AdvancedFuelSystem& fuel, bl::KeyStore&) {
             EXPECT_TRUE(fuelField<bool>(fuel, "isRefueling"));
         },
         true},
        {"UnlockLevelOffRoad", &AdsManager::ShowRewardedVideoOffRoad,
         [](testing::MenuScene&, AdvancedFuelSystem&, bl::KeyStore& store) {
             EXPECT_EQ(store.readInt("PlayLevel", 0), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ServiceWorld w;
        w.engine.store().writeInt("TotalCash", 250);
        AdsManager& ads = w.started();
        testing::MenuScene m(w.engine);
        m.start();
        for (bl::ObjectHandle screen : {m.menu->levelCity, m.menu->levelPark, m.menu->levelOffroad})
            screen->setActive(true);
        // The bus reward unlocks whichever bus is selected, so this index matches the BusData[1]
        // checked in the first row.
        m.menu->busindex = 1;
        bl::Object* bus = w.engine.activeScene().create("Bus");
        AdvancedFuelSystem* fuel = bl::Registry::attach<AdvancedFuelSystem>(*bus);
        w.run(kFrame);
        // A quarter of a tank leaves room for the refuelling that the FuelRefill row looks for.
        fuelField<float>(*fuel, "currentFuel") = fuel->maxFuel / 4;
        // Written again because the menu and the services have run since the first time; the coin
        // row needs exactly 250 at this point.
        w.engine.store().writeInt("TotalCash", 250);
        bl::KeyStore& store = w.engine.store();
        const auto before = store.keys();

        (ads.*c.show)();
        w.run(1);
        EXPECT_TRUE(ads.isAdAlreadyShowing);
        // The video has been open for up to a second here, so opening it is not enough to earn the
        // reward.
        EXPECT_EQ(store.keys(), before) << "nothing is paid before the video's end";
        w.watch();
        EXPECT_FALSE(ads.isAdAlreadyShowing);
        c.check(m, *fuel, store);
        if (c.savesNothing) {
            EXPECT_EQ(store.keys(), before) << "nothing is saved";
        }
    }
}

TEST_F(AdsManagerTest, AVideoClosedBeforeItsEndPaysNothingAndTheNextOneLoads) {
    network().settings().closeEarlyAfter = 1;
    AdsManager& ads = started();
    // The coin video is used because its reward would create the TotalCash key, so the missing key
    // proves that nothing was paid.
    ads.ShowRewardedVideoAd3();
    run(kFrame * 2);
    EXPECT_TRUE(ads.isAdAlreadyShowing);
    watch();
    EXPECT_FALSE(ads.isAdAlreadyShowing);
    EXPECT_FALSE(engine.store().has("TotalCash"));
    run(1);
    EXPECT_TRUE(ads.IsRewardedVideoReady()) << "the slot is filled again after the close";
}

TEST_F(AdsManagerTest, AskingBeforeTheVideoHasLoadedGrantsNothingButTheNextAskCan) {
    network().settings().loadSeconds = 2;
    AdsManager& ads = facade();
    // Started by hand instead of through started(), so that the request can fall inside the 2 s a
    // load takes.
    run(kFrame);
    ads.InitializeAds();
    run(1);
    ads.ShowRewardedVideoAd3();
    // By now the video has had time to load. The empty screen shows that the early request was
    // dropped and is not kept waiting for the load.
    run(4);
    EXPECT_EQ(onScreen(), "");
    EXPECT_FALSE(engine.store().has("TotalCash"));
    run(3);
    ads.ShowRewardedVideoAd3();
    run(kFrame);
    EXPECT_EQ(onScreen(), "video");
    watch();
    // The store had no cash at all, so the total is the bare reward of 1000, paid once for the two
    // requests.
    EXPECT_EQ(engine.store().readInt("TotalCash", 0), 1000);
}

TEST_F(AdsManagerTest, ReturningFromTheBackgroundShowsTheAppOpenAdAndHidesTheBannersMeanwhile) {
    AdsManager& ads = started();
    ads.ShowAdaptiveBannerTop();
    run(1);
    ASSERT_TRUE(ads.IsAdAvailable());
    engine.setApplicationPaused(true);
    run(1);
    engine.setApplicationPaused(false);
    // The wait of 0.15 s is caught between 0.1 s, when nothing shows yet, and 0.2 s, when the ad
    // is open.
    run(0.1);
    EXPECT_EQ(onScreen(), "") << "0.15 s of game time first";
    run(0.1);
    EXPECT_EQ(onScreen(), "app-open");
    EXPECT_TRUE(ads.isShowingAppOpenAd);
    EXPECT_TRUE(network().visibleBanners().empty());
    // The flag records what the game asked for, not what is visible at the moment; it is how the
    // banner can be brought back after the ad closes.
    EXPECT_TRUE(ads.bannerViewFullAdaptiveTopShowing) << "the banner is still wanted";
    watch();
    EXPECT_FALSE(ads.isShowingAppOpenAd);
    EXPECT_EQ(network().visibleBanners().size(), 1u);
    run(2);
    EXPECT_EQ(onScreen(), "") << "the close does not count as a return from the background";
    EXPECT_TRUE(ads.IsAdAvailable()) << "the next one has loaded";
}

TEST_F(AdsManagerTest, NoAppOpenAdOverAnOpenInterstitialNorAfterIt) {
    AdsManager& ads = started();
    ads.ShowInterstitial();
    run(kFrame * 2);
    // The interstitial is open during this pause, and the 0.5 s that follow are well past the 0.15
    // s after which an app-open ad would appear.
    engine.setApplicationPaused(true);
    engine.setApplicationPaused(false);
    run(0.5);
    EXPECT_EQ(onScreen(), "inter/0");
    EXPECT_FALSE(ads.isShowingAppOpenAd);
    watch();
    run(1);
    EXPECT_EQ(onScreen(), "")
        << "coming back from the interstitial is no return from the background";
    EXPECT_FALSE(ads.isShowingAppOpenAd);
    // The mark must not outlive the interstitial, or the pause made during it would be taken for a
    // return from the background later.
    EXPECT_FALSE(ads.wentToBackground);
}

TEST_F(AdsManagerTest, AnAppOpenAdThatCannotShowBringsTheBannersBack) {
    // Loading still works and only showing fails, so IsAdAvailable is true before the pause. The
    // banners are hidden for an ad that does not come, and the failure path has to restore them.
    network().settings().failToShow = true;
    AdsManager& ads = started();
    ads.ShowAdaptiveBannerTop();
    run(1);
    ASSERT_TRUE(ads.IsAdAvailable());
    engine.setApplicationPaused(true);
    engine.setApplicationPaused(false);
    run(0.5);
    EXPECT_EQ(onScreen(), "");
    EXPECT_FALSE(ads.isShowingAppOpenAd);
    EXPECT_FALSE(ads.IsAdAvailable()) << "the slot is emptied";
    EXPECT_EQ(network().visibleBanners().size(), 1u) << "the banner that was wanted is back";
}

TEST_F(AdsManagerTest, OnlyAFailedAppOpenLoadIsLogged) {
    network().settings().failing = {AdFormat::AppOpen, AdFormat::Interstitial};
    started();
    EXPECT_EQ(engine.log().count("[AdsManager] App open ad failed to load: No fill."), 1u);
    // Interstitial loads fail in the same run, so counting every line with the prefix and finding
    // one shows that they were not reported.
    EXPECT_EQ(engine.log().count("[AdsManager]"), 1u) << "other load failures are silent";
}

TEST_F(AdsManagerTest, AppOpenAdsStayAwayWhenSwitchedOff) {
    AdsManager& ads = facade();
    // Changed before InitializeAds, since that is where loading begins; the unit list below has to
    // stay empty for the whole run.
    ads.showAppOpenAd = false;
    run(kFrame);
    ads.InitializeAds();
    run(8);
    EXPECT_TRUE(unitsLoaded(AdFormat::AppOpen).empty());
    engine.setApplicationPaused(true);
    engine.setApplicationPaused(false);
    run(1);
    EXPECT_EQ(onScreen(), "");
}

TEST_F(AdsManagerTest, TheRewardedInterstitialStandsInForAMissingVideo) {
    // Only the video fails to load. The rewarded interstitial is still there, and the combined
    // query and show call have to fall back on it.
    network().settings().failing = {AdFormat::RewardedVideo};
    AdsManager& ads = started();
    EXPECT_FALSE(ads.IsRewardedVideoReady());
    EXPECT_TRUE(ads.IsRewardedInterstitialLoaded());
    EXPECT_TRUE(ads.IsRewardedVideoOrInterstitialLoaded());
    ads.ShowRewardedVideoOrInterstitial();
    run(kFrame);
    EXPECT_EQ(onScreen(), "rewarded-inter");
    watch();
    EXPECT_FALSE(engine.store().has("TotalCash")) << "its reward does nothing";
    EXPECT_FALSE(ads.isAdAlreadyShowing);
}

TEST_F(AdsManagerTest, EmptyUnitsFallBackToTheNetworksTestUnits) {
    AdsManager& ads = facade();
    // Only the first slot has an empty unit; the second must keep its own, so the fallback works
    // for each slot and not for the list as a whole.
    ads.interstitialIds = {"", "inter/1"};
    ads.rewardedVideoID = "";
    ads.appOpenAdID = "";
    run(kFrame);
    ads.InitializeAds();
    run(8);
    EXPECT_EQ(unitsLoaded(AdFormat::Interstitial),
              (Strings{bl::AdNetwork::testUnit(AdFormat::Interstitial), "inter/1"}));
    EXPECT_EQ(unitsLoaded(AdFormat::RewardedVideo),
              Strings{bl::AdNetwork::testUnit(AdFormat::RewardedVideo)});
    // The app-open format falls back to a unit with its own accessor instead of testUnit, which
    // serves the other two formats here.
    EXPECT_EQ(unitsLoaded(AdFormat::AppOpen), Strings{bl::AdNetwork::testAppOpenFallbackUnit()});
}

}  // namespace
}  // namespace busline
