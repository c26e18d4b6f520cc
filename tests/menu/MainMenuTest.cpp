/*
 * Runs Main_Menu inside the scenes MenuScene builds and checks what each press leaves behind:
 * panel states, label texts, stored keys, the values in CommonInfo and the ad requests noted by
 * the recording facade. A test writes the stored values or adds the ad facade it needs, calls
 * start() to make the scene live, then sets busindex and calls the menu's methods directly, as the
 * buttons would. Waits pass by running frames, so no test sleeps. The stored keys belong to an
 * engine, while CommonInfo is static and outlives it, so the fixture resets it before each of its
 * tests.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "menu/MenuScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/Screen.h"
#include "platform/store/SqliteKeyStore.h"
#include "platform/vehicle/DrivingControls.h"
#include "state/CommonInfo.h"

namespace busline {
namespace {

using testing::MenuScene;
using Strings = std::vector<std::string>;

// The leading colons are needed: inside busline, plain testing names busline::testing, where
// MenuScene lives, and not the test library.
class MainMenuTest : public ::testing::Test {
protected:
    // A bus chosen or coins earned in one test would otherwise still be there when the next one
    // starts.
    void SetUp() override {
        CommonInfo::currentPlayer = 0;
        CommonInfo::coins = 0;
    }
    bl::KeyStore& store() { return engine.store(); }
    // New for each test, but shared by everything inside one; tests that loop over cases make an
    // engine per case so that keys stored by one case cannot decide the next.
    bl::Engine engine;
};

TEST_F(MainMenuTest, StartShowsTheBalanceKeepsTheScreenAwakeAndRunsTime) {
    store().writeInt("TotalCash", 4321);
    // Time and the canvas are put in the wrong state first, so the checks below pass only if
    // starting the menu sets them.
    engine.setTimeScale(0);
    MenuScene m(engine);
    m.menu->Canvase->setActive(false);
    m.start();
    EXPECT_EQ(Main_Menu::instance.get(), m.menu);
    EXPECT_DOUBLE_EQ(engine.timeScale(), 1);
    EXPECT_TRUE(m.menu->Canvase->activeSelf());
    EXPECT_EQ(m.coinLabel(0), "4321");
    EXPECT_EQ(m.coinLabel(1), "4321");
    EXPECT_EQ(m.menu->BG_Music.get(), m.music);
    EXPECT_EQ(engine.need<bl::Screen>().sleepTimeout(), bl::Screen::kNeverSleep);
}

TEST_F(MainMenuTest, BrowsingWrapsAroundAtBothEnds) {
    struct Case {
        int from, direction, to;
    } cases[] = {{0, -1, 3}, {3, 1, 0}, {1, 1, 2}, {2, -1, 1}};
    for (auto c : cases) {
        bl::Engine e;
        MenuScene m(e);
        m.start();
        // Off first, then on: when the case starts from bus 0 both lines name the same model, and
        // the other order would leave no model shown.
        m.menu->BusData[0].busModel->setActive(false);
        m.menu->BusData[static_cast<size_t>(c.from)].busModel->setActive(true);
        // The index is set by hand, so it has to agree with the model switched on above;
        // ChangePlayerButton moves on from it.
        m.menu->busindex = c.from;
        m.menu->ChangePlayerButton(c.direction);
        EXPECT_EQ(m.menu->busindex, c.to) << c.from << " " << c.direction;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(m.menu->BusData[static_cast<size_t>(i)].busModel->activeSelf(), i == c.to)
                << "model " << i << " after " << c.from << " " << c.direction;
        }
        // Browsing must refresh the price as well. Only bus 0 is free in this scene, so going from
        // 0 by -1 ends at bus 3 and reads "Price: $ 9000", while going from 3 by 1 reads
        // "UNLOCKED".
        EXPECT_EQ(m.price(),
                  c.to == 0 ? "UNLOCKED" : "Price: $ " + std::to_string(MenuScene::kPrices[c.to]));
    }
}

TEST_F(MainMenuTest, LockDisplayFollowsTheStoredKeyWithTheBuiltInFlagAsDefault) {
    store().writeInt("Bus2istractorLocked", 0);  // bought in an earlier run
    store().writeInt("Bus0istractorLocked", 1);  // a stored lock wins over the free record
    MenuScene m(engine);
    m.start();
    struct Case {
        int bus;
        bool locked;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, true}};
    // Buses 0 and 2 have a stored value opposite to their built-in flag, and the stored one must
    // win. Buses 1 and 3 have no key, so their flag of 1 decides. Bus 0, locked by its key, shows
    // its price of 0 as "Price: $ 0".
    for (auto c : cases) {
        m.menu->busindex = c.bus;
        m.menu->IsBusLocked();
        // The buttons are children of the garage panel, which is still closed here, so their own
        // switch is checked and not whether they can be seen.
        EXPECT_EQ(m.on(m.menu->selectbtn), !c.locked) << c.bus;
        EXPECT_EQ(m.on(m.menu->buybtn), c.locked) << c.bus;
        EXPECT_EQ(m.on(m.menu->adBtn), c.locked) << c.bus;
        EXPECT_EQ(m.price(), c.locked ? "Price: $ " + std::to_string(MenuScene::kPrices[c.bus])
                                      : std::string("UNLOCKED"))
            << c.bus;
    }
}

TEST_F(MainMenuTest, PurchaseNeedsThePriceAndNoMore) {
    // The exact price is enough and leaves 0, one coin less is refused and leaves the balance
    // alone, and 7000 - 5000 leaves 2000.
    struct Case {
        int balance;
        bool bought;
        int after;
    } cases[] = {{5000, true, 0}, {4999, false, 4999}, {7000, true, 2000}};
    for (auto c : cases) {
        bl::Engine e;
        e.store().writeInt("TotalCash", c.balance);
        MenuScene m(e);
        m.start();
        m.menu->busindex = 2;  // costs 5000
        m.menu->BuyBtn();
        EXPECT_EQ(e.store().readInt("TotalCash", -1), c.after) << c.balance;
        EXPECT_EQ(m.coinLabel(), std::to_string(c.after)) << c.balance;
        EXPECT_EQ(m.on(m.menu->notification), !c.bought) << c.balance;
        // A refused purchase must not write the key at all, since a stored value would override
        // the built-in flag from then on.
        EXPECT_EQ(e.store().has("Bus2istractorLocked"), c.bought) << c.balance;
        EXPECT_EQ(m.menu->BusData[2].isBusLocked, c.bought ? 0 : 1) << c.balance;
        if (c.bought) {
            // Checked only after a purchase: SetUp runs once for the whole test, so this static
            // value carries over from case to case.
            EXPECT_EQ(CommonInfo::coins, c.after);
            EXPECT_EQ(m.price(), "UNLOCKED");
            EXPECT_TRUE(m.on(m.menu->selectbtn));
        }
    }
}

TEST(MainMenuSave, ABoughtBusStaysUnlockedInALaterRun) {
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // folder's real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "busline-menu-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path save = std::filesystem::path(pattern) / "save.db";
    // One call is one run of the game, with its own engine and its own opening of the same file.
    // The second run can therefore learn of the purchase only from the save. ASSERT_TRUE returns
    // from this lambda alone, which is why it must return nothing.
    auto playRun = [&](const std::function<void(MenuScene&)>& act) {
        bl::Engine e;
        auto opened = bl::SqliteKeyStore::open(save);
        ASSERT_TRUE(opened.store) << opened.problem;
        // The store is put in place before the menu is built and started, so the menu reads the
        // save from its first frame.
        e.setStore(std::move(opened.store));
        MenuScene m(e);
        m.start();
        m.menu->busindex = 1;
        m.menu->IsBusLocked();
        act(m);
    };
    playRun([](MenuScene& m) {
        EXPECT_EQ(m.price(), "Price: $ 1000");
        // The money arrives after the menu has started, so the purchase has to use the stored
        // balance of that moment: 1500 - 1000 leaves the 500 the next run shows.
        m.engine.store().writeInt("TotalCash", 1500);
        m.menu->BuyBtn();
    });
    playRun([](MenuScene& m) {
        EXPECT_EQ(m.price(), "UNLOCKED");
        EXPECT_EQ(m.coinLabel(), "500");
    });
    std::filesystem::remove_all(pattern);
}

TEST_F(MainMenuTest, AVideoUnlockLastsUntilTheMenuIsLoadedAgain) {
    {
        MenuScene m(engine);
        m.start();
        m.menu->busindex = 3;
        m.menu->BusData[3].isBusLocked = 0;  // what the unlock video's reward does
        m.menu->IsBusLocked();
        EXPECT_EQ(m.price(), "UNLOCKED");
        // With no key stored, the flag in this menu's BusData is the only trace of the unlock.
        EXPECT_FALSE(store().has("Bus3istractorLocked"));
    }
    // Same engine and same store, but a new scene whose bus 3 has its flag at 1 again; with no key
    // to override it, the bus is locked.
    MenuScene again(engine);
    again.start();
    again.menu->busindex = 3;
    again.menu->IsBusLocked();
    EXPECT_EQ(again.price(), "Price: $ 9000");
    EXPECT_TRUE(again.on(again.menu->buybtn));
}

TEST_F(MainMenuTest, SelectionStoresTheBusAndShowsTheModeChoiceThreeSecondsLater) {
    MenuScene m(engine);
    auto* ads = m.withAds();
    m.start();
    // Opens the garage, so that the later checks can tell when the selection closes it.
    m.menu->ButtonStart();
    m.menu->busindex = 2;
    // Drops the requests made while the menu started, leaving only those of the selection.
    ads->asked.clear();
    m.menu->SelectBtn();
    EXPECT_EQ(CommonInfo::currentPlayer, 2);
    EXPECT_EQ(store().readInt("selectedTractor", -1), 2);
    EXPECT_TRUE(m.active(m.menu->loading));
    EXPECT_EQ(ads->asked, Strings{"ShowRectangleBannerBottomLeft"});
    // The run stops at 2.9 seconds and then goes on to 3.1, a few frames either side of the
    // three-second mark, so rounding in the frame times cannot decide the result.
    m.run(2.9);
    EXPECT_FALSE(m.active(m.menu->modePanel));
    EXPECT_TRUE(m.active(m.menu->garagePanel));
    m.run(0.2);
    EXPECT_FALSE(m.active(m.menu->loading));
    EXPECT_TRUE(m.active(m.menu->modePanel));
    EXPECT_FALSE(m.active(m.menu->garagePanel));
    // The list is not cleared during the wait, so this checks the order too: the banner at the
    // press, then its removal and the interstitial when the wait ends.
    EXPECT_EQ(ads->asked, (Strings{"ShowRectangleBannerBottomLeft", "HideBottomLeftBanner",
                                   "ShowInterstitial"}));
}

TEST_F(MainMenuTest, ASecondSelectDuringTheWaitKeepsTheOnePendingSelection) {
    MenuScene m(engine);
    auto* ads = m.withAds();
    m.start();
    m.menu->ButtonStart();
    ads->asked.clear();
    m.menu->SelectBtn();
    // The second press comes two seconds into the first one's wait.
    m.run(2);
    m.menu->busindex = 1;
    m.menu->SelectBtn();
    EXPECT_EQ(CommonInfo::currentPlayer, 1) << "the later press names the bus";
    EXPECT_EQ(store().readInt("selectedTractor", -1), 1);
    // This makes 3.1 seconds since the first press but only 1.1 since the second, so the mode
    // choice appears only if the first wait kept running and was not restarted.
    m.run(1.1);
    EXPECT_TRUE(m.active(m.menu->modePanel));
    EXPECT_FALSE(m.active(m.menu->loading));
    // Back in the garage, nothing pending brings the mode choice back.
    m.menu->Mode_Back_Button();
    // A second wait, begun at 2 seconds, would end at 5; this run goes from 3.1 to 6.1 and would
    // show its effect.
    m.run(3);
    EXPECT_FALSE(m.active(m.menu->modePanel));
    EXPECT_TRUE(m.active(m.menu->garagePanel));
    // Two presses, yet one set of requests: the second press asked for no further banner.
    EXPECT_EQ(ads->asked, (Strings{"ShowRectangleBannerBottomLeft", "HideBottomLeftBanner",
                                   "ShowInterstitial"}));
    // Once the wait is over, Select starts a fresh one.
    m.menu->SelectBtn();
    EXPECT_TRUE(m.active(m.menu->loading));
    m.run(3.1);
    EXPECT_TRUE(m.active(m.menu->modePanel));
}

TEST_F(MainMenuTest, NavigationSwitchesExactlyItsPanelsAndPlacesItsAds) {
    struct Case {
        const char* name;
        void (Main_Menu::*operation)();
        // The panels the operation must switch on and those it must switch off, as member pointers
        // so that each case can be applied to a new menu.
        std::vector<bl::ObjectHandle Main_Menu::*> on, off;
        Strings ads;
    } cases[] = {
        {"ButtonStart",
         &Main_Menu::ButtonStart,
         {&Main_Menu::garagePanel},
         {&Main_Menu::menuPanel},
         {}},
        {"Mode_Back_Button",
         &Main_Menu::Mode_Back_Button,
         {&Main_Menu::garagePanel},
         {&Main_Menu::modePanel},
         {}},
        {"City", &Main_Menu::City, {&Main_Menu::levelCity}, {&Main_Menu::modePanel}, {}},
        {"ParkingMode",
         &Main_Menu::ParkingMode,
         {&Main_Menu::levelPark},
         {&Main_Menu::modePanel},
         {}},
        {"OffRoadMode",
         &Main_Menu::OffRoadMode,
         {&Main_Menu::levelOffroad},
         {&Main_Menu::modePanel},
         {}},
        {"City_Back", &Main_Menu::City_Back, {&Main_Menu::modePanel}, {&Main_Menu::levelCity}, {}},
        {"OpenMode", &Main_Menu::OpenMode, {&Main_Menu::loadingOpenMode}, {}, {}},
        {"Exit_Button",
         &Main_Menu::Exit_Button,
         {&Main_Menu::exitPanel},
         {&Main_Menu::menuPanel},
         {}},
        {"No", &Main_Menu::No, {&Main_Menu::menuPanel}, {&Main_Menu::exitPanel}, {}},
        {"Setting_Button",
         &Main_Menu::Setting_Button,
         {&Main_Menu::settingPanel},
         {},
         {"ShowRectangleBannerBottomLeft"}},
        {"Setting_Back_Button",
         &Main_Menu::Setting_Back_Button,
         {},
         {&Main_Menu::settingPanel},
         {"HideBottomLeftBanner"}},
        {"PlusCoinPanel",
         &Main_Menu::PlusCoinPanel,
         {&Main_Menu::plusPanel},
         {},
         {"ShowRectangleBannerBottomLeft"}},
        {"ClosePluse",
         &Main_Menu::ClosePluse,
         {},
         {&Main_Menu::plusPanel},
         {"HideBottomLeftBanner"}},
        {"AchivePanel",
         &Main_Menu::AchivePanel,
         {&Main_Menu::achievementPanel},
         {&Main_Menu::menuPanel},
         {"ShowRectangleBannerBottomLeft"}},
        {"CloseAchivePanel",
         &Main_Menu::CloseAchivePanel,
         {&Main_Menu::menuPanel},
         {&Main_Menu::achievementPanel},
         {"HideBottomLeftBanner"}},
    };
    // The panels compared after each operation; one that no case names, if added here, is checked
    // to stay as it was.
    const std::vector<bl::ObjectHandle Main_Menu::*> all = {
        &Main_Menu::menuPanel,        &Main_Menu::exitPanel,      &Main_Menu::garagePanel,
        &Main_Menu::settingPanel,     &Main_Menu::modePanel,      &Main_Menu::levelCity,
        &Main_Menu::levelPark,        &Main_Menu::levelOffroad,   &Main_Menu::plusPanel,
        &Main_Menu::achievementPanel, &Main_Menu::loadingOpenMode};
    for (const auto& c : cases) {
        // Each operation starts from the state where its panels are the other way round, and
        // every panel it does not name must keep its state.
        for (bool othersOn : {false, true}) {
            // A new scene for each pass, so no panel state or ad request is left from the pass
            // before.
            bl::Engine e;
            MenuScene m(e);
            auto* ads = m.withAds();
            m.start();
            // The order matters: all panels first take the common state, then the operation's own
            // panels are turned against what it should do. Otherwise an operation that did nothing
            // could pass.
            for (auto field : all)
                (m.menu->*field)->setActive(othersOn);
            for (auto field : c.on)
                (m.menu->*field)->setActive(false);
            for (auto field : c.off)
                (m.menu->*field)->setActive(true);
            ads->asked.clear();
            (m.menu->*c.operation)();
            for (auto field : all) {
                // Panels the case does not name are expected to keep the common state. For City
                // with the others on, levelCity goes from off to on, modePanel from on to off, and
                // the rest stay on. The pass with the others off catches a panel wrongly opened,
                // this one a panel wrongly closed.
                bool expected = othersOn;
                for (auto f : c.on)
                    expected = f == field ? true : expected;
                for (auto f : c.off)
                    expected = f == field ? false : expected;
                EXPECT_EQ((m.menu->*field)->activeSelf(), expected) << c.name;
            }
            // An empty list is a check as well: the operation must ask for no ad.
            EXPECT_EQ(ads->asked, c.ads) << c.name;
        }
    }
}

TEST_F(MainMenuTest, WithoutAnAdFacadeOnlyTheAdsAreMissing) {
    MenuScene m(engine);
    m.start();
    m.menu->Setting_Button();
    EXPECT_TRUE(m.active(m.menu->settingPanel));
    m.menu->WatchAdGetCoin();
    m.menu->SkipLevel();
    m.menu->LoadRewardedAd();
    // The three calls above together leave the message once.
    EXPECT_EQ(engine.log().count("No internet"), 1u);
    m.menu->ButtonStart();
    m.menu->SelectBtn();
    // The wait after Select must end in the mode choice even with no facade to ask.
    m.run(3.1);
    EXPECT_TRUE(m.active(m.menu->modePanel));
}

TEST_F(MainMenuTest, RewardedVideosAskTheFacadeForTheirOwnVideo) {
    MenuScene m(engine);
    auto* ads = m.withAds();
    m.start();
    // The requests of the start itself, checked and then cleared so that the list below holds only
    // the videos.
    EXPECT_EQ(ads->asked, (Strings{"ShowAdaptiveBannerTop", "HideBottomLeftBanner"}));
    ads->asked.clear();
    m.menu->WatchAdGetCoin();
    m.menu->SkipLevel();
    m.menu->SkipLevelParking();
    m.menu->SkipLevelOffRoad();
    m.menu->LoadRewardedAd();
    // The numbers in the facade's names do not follow the order of the calls, so the exact list
    // guards against two buttons exchanging their videos.
    EXPECT_EQ(ads->asked,
              (Strings{"ShowRewardedVideoAd3", "ShowRewardedVideoAd2", "ShowRewardedVideoAd4",
                       "ShowRewardedVideoOffRoad", "ShowRewardedVideoAd"}));
    EXPECT_FALSE(engine.log().contains("No internet"));
}

TEST_F(MainMenuTest, ControlButtonsShowTheirMarkAndSetTheDrivingMode) {
    MenuScene m(engine);
    m.start();
    struct Case {
        void (Main_Menu::*press)();
        bl::DrivingMode mode;
        bool button, steering, tilt;
    } cases[] = {{&Main_Menu::Steering_B, bl::DrivingMode::SteeringWheel, false, true, false},
                 {&Main_Menu::Tilt_B, bl::DrivingMode::Tilt, false, false, true},
                 {&Main_Menu::Button_B, bl::DrivingMode::TouchButtons, true, false, false}};
    // All presses go to the same menu, so each must also clear the mark left by the one before;
    // the scene starts with the button mark on, which the first press has to turn off.
    for (auto c : cases) {
        (m.menu->*c.press)();
        EXPECT_EQ(bl::DrivingControls::mode(engine), c.mode);
        EXPECT_EQ(m.menu->Button->activeSelf(), c.button);
        EXPECT_EQ(m.menu->Steering->activeSelf(), c.steering);
        EXPECT_EQ(m.menu->Tilt->activeSelf(), c.tilt);
    }
    // The presses must leave no value under this key.
    EXPECT_FALSE(store().has("Controls"));
}

TEST_F(MainMenuTest, SlidersSetTheMusicAndTheListenerVolume) {
    MenuScene m(engine);
    m.start();
    // Two different values, so a slider that moved the other's volume would be noticed.
    m.menu->ChangeVolume(0.25f);
    m.menu->ChangeSoundVolume(0.6f);
    EXPECT_FLOAT_EQ(m.music->volume, 0.25f);
    EXPECT_FLOAT_EQ(bl::AudioSystem::of(engine).listenerVolume(), 0.6f);
}

TEST_F(MainMenuTest, LinkButtonsOpenTheConfiguredAddresses) {
    std::vector<std::string> opened;
    // The opener gets a function that notes the address, so no browser is started and the order of
    // the presses can be checked.
    auto& links =
        engine.addSystem(std::make_unique<bl::LinkOpener>(engine, [&](const std::string& address) {
            opened.push_back(address);
            return true;
        }));
    // Stops the test if the settings cannot be read, because the expected addresses below come
    // from this same object.
    ASSERT_TRUE(links.configure(std::filesystem::path(BUSLINE_CONTENT_DIR) / "settings.json"));
    MenuScene m(engine);
    m.start();
    m.menu->RateUs();
    m.menu->MoreGame();
    m.menu->PrivacyLink();
    m.menu->OtherTitle1();
    m.menu->OtherTitle2();
    // This proves which link each button picks, not what the address says; the two checks after it
    // look at the text of the store page's address.
    EXPECT_EQ(opened,
              (Strings{links.address(bl::Link::StorePage), links.address(bl::Link::DeveloperPage),
                       links.address(bl::Link::PrivacyPolicy), links.address(bl::Link::OtherTitle1),
                       links.address(bl::Link::OtherTitle2)}));
    EXPECT_TRUE(opened.front().starts_with("https://"));
    EXPECT_TRUE(opened.front().ends_with("com.busline.game"));
}

TEST_F(MainMenuTest, YesQuits) {
    MenuScene m(engine);
    m.start();
    // The No button is pressed first to show that answering the question is not enough to quit;
    // only Yes requests it.
    m.menu->No();
    EXPECT_FALSE(engine.quitRequested());
    m.menu->Yes();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace busline
