/*
 * Answers the menu's buttons by switching panels on and off, and keeps the garage, the save and
 * the labels in step. busindex picks the bus on display, and browsing, buying and selecting all
 * work on it; the lock state and the balance are read back from the store whenever they are shown.
 * SelectBtn starts a timed sequence that leads from the garage to the mode choice. Videos, banners
 * and interstitials are requested through AdsManager::ask, links go through a LinkOpener held by
 * the engine, and describe lists the fields and operations by name.
 */
#include "menu/Main_Menu.h"

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Activation.h"
#include "platform/core/Engine.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/Screen.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingControls.h"
#include "services/AdsManager.h"
#include "state/CommonInfo.h"
#include "state/Keys.h"
#include "state/SaveRules.h"

namespace busline {

namespace {

constexpr double kSelectionLoadingSeconds = 3;
// Relative to the scene loader's content root; links() joins the two.
constexpr const char* kSettingsFile = "settings.json";

}  // namespace

bl::Handle<Main_Menu> Main_Menu::instance;

// The strings are the names the table knows the members by, and the compiler does not compare them
// with the members, so renaming a member leaves its string as it was. LoadNewOne and SetControl
// have no row: they are reached through SelectBtn and the three control buttons.
void Main_Menu::describe(bl::Table<Main_Menu>& t) {
    t.field("coinsTexts", &Main_Menu::coinsTexts)
        .field("Canvase", &Main_Menu::Canvase)
        .field("Button", &Main_Menu::Button)
        .field("Steering", &Main_Menu::Steering)
        .field("Tilt", &Main_Menu::Tilt)
        .field("notification", &Main_Menu::notification)
        .field("selectbtn", &Main_Menu::selectbtn)
        .field("buybtn", &Main_Menu::buybtn)
        .field("adBtn", &Main_Menu::adBtn)
        .field("loading", &Main_Menu::loading)
        .field("menuPanel", &Main_Menu::menuPanel)
        .field("exitPanel", &Main_Menu::exitPanel)
        .field("garagePanel", &Main_Menu::garagePanel)
        .field("settingPanel", &Main_Menu::settingPanel)
        .field("modePanel", &Main_Menu::modePanel)
        .field("levelCity", &Main_Menu::levelCity)
        .field("levelPark", &Main_Menu::levelPark)
        .field("levelOffroad", &Main_Menu::levelOffroad)
        .field("plusPanel", &Main_Menu::plusPanel)
        .field("achievementPanel", &Main_Menu::achievementPanel)
        .field("loadingOpenMode", &Main_Menu::loadingOpenMode)
        .field("BG_Music", &Main_Menu::BG_Music)
        .field("BusData", &Main_Menu::BusData)
        .field("priceText", &Main_Menu::priceText)
        .field("busindex", &Main_Menu::busindex)
        .operation("ButtonStart", &Main_Menu::ButtonStart)
        .operation("ChangePlayerButton", &Main_Menu::ChangePlayerButton)
        .operation("IsBusLocked", &Main_Menu::IsBusLocked)
        .operation("BuyBtn", &Main_Menu::BuyBtn)
        .operation("LoadRewardedAd", &Main_Menu::LoadRewardedAd)
        .operation("SelectBtn", &Main_Menu::SelectBtn)
        .operation("AssignCoins", &Main_Menu::AssignCoins)
        .operation("Mode_Back_Button", &Main_Menu::Mode_Back_Button)
        .operation("City", &Main_Menu::City)
        .operation("ParkingMode", &Main_Menu::ParkingMode)
        .operation("OffRoadMode", &Main_Menu::OffRoadMode)
        .operation("City_Back", &Main_Menu::City_Back)
        .operation("OpenMode", &Main_Menu::OpenMode)
        .operation("Exit_Button", &Main_Menu::Exit_Button)
        .operation("No", &Main_Menu::No)
        .operation("Yes", &Main_Menu::Yes)
        .operation("Setting_Button", &Main_Menu::Setting_Button)
        .operation("Setting_Back_Button", &Main_Menu::Setting_Back_Button)
        .operation("PlusCoinPanel", &Main_Menu::PlusCoinPanel)
        .operation("ClosePluse", &Main_Menu::ClosePluse)
        .operation("AchivePanel", &Main_Menu::AchivePanel)
        .operation("CloseAchivePanel", &Main_Menu::CloseAchivePanel)
        .operation("Button_B", &Main_Menu::Button_B)
        .operation("Tilt_B", &Main_Menu::Tilt_B)
        .operation("Steering_B", &Main_Menu::Steering_B)
        .operation("ChangeVolume", &Main_Menu::ChangeVolume)
        .operation("ChangeSoundVolume", &Main_Menu::ChangeSoundVolume)
        .operation("WatchAdGetCoin", &Main_Menu::WatchAdGetCoin)
        .operation("AddCoin", &Main_Menu::AddCoin)
        .operation("SkipLevel", &Main_Menu::SkipLevel)
        .operation("LevelNext", &Main_Menu::LevelNext)
        .operation("SkipLevelParking", &Main_Menu::SkipLevelParking)
        .operation("LevelNextPark", &Main_Menu::LevelNextPark)
        .operation("SkipLevelOffRoad", &Main_Menu::SkipLevelOffRoad)
        .operation("LevelNextOffRoad", &Main_Menu::LevelNextOffRoad)
        .operation("RateUs", &Main_Menu::RateUs)
        .operation("MoreGame", &Main_Menu::MoreGame)
        .operation("PrivacyLink", &Main_Menu::PrivacyLink)
        .operation("OtherTitle1", &Main_Menu::OtherTitle1)
        .operation("OtherTitle2", &Main_Menu::OtherTitle2);
}

void Main_Menu::onCreate() {
    // The first live menu keeps the registration; a second one created beside it does not replace
    // it.
    if (!instance) instance = handle<Main_Menu>();
    engine().need<bl::Screen>().setSleepTimeout(bl::Screen::kNeverSleep);
    // An audio source on the menu's own object takes precedence over whatever BG_Music held;
    // without one the field keeps its value.
    if (auto* music = object().get<bl::AudioSource>()) BG_Music = music->handle<bl::AudioSource>();
    TopAd();
}

void Main_Menu::onFirstFrame() {
    engine().setTimeScale(1);
    if (bl::Object* canvas = Canvase.get(); canvas && !canvas->activeSelf())
        canvas->setActive(true);
    AssignCoins();
    // The menu opens with the top banner alone, the one onCreate asked for; the bottom-left one
    // belongs to the panels and the selection wait.
    CloseBottomLeftAd();
}

// --- garage ---

void Main_Menu::ButtonStart() {
    bl::deactivate(menuPanel);
    bl::activate(garagePanel);
}

// Null when the list is empty or busindex lies outside it, so callers check before use. The
// pointer leads into BusData itself: changes through it stay in the list, and it must not be kept
// across a change of the vector's size.
Businfo* Main_Menu::busOnDisplay() {
    if (busindex < 0 || busindex >= static_cast<int>(BusData.size())) return nullptr;
    return &BusData[static_cast<size_t>(busindex)];
}

// Steps through the garage and wraps at both ends. With 5 buses, going -1 from index 0 gives -1 %
// 5 = -1, then (-1 + 5) % 5 = 4, the last bus; going +1 from 4 gives 0. The old model is hidden
// before busindex moves, since busOnDisplay follows the index. An index that started out of range
// hides nothing but still lands inside the list.
void Main_Menu::ChangePlayerButton(int direction) {
    const int count = static_cast<int>(BusData.size());
    if (count == 0) return;
    if (Businfo* bus = busOnDisplay()) bl::deactivate(bus->busModel);
    // The remainder of a negative sum is negative in C++: fold it back into the list.
    busindex = ((busindex + direction) % count + count) % count;
    bl::activate(BusData[static_cast<size_t>(busindex)].busModel);
    IsBusLocked();
}

// Refreshes the garage's buttons and price for the bus on display; it returns nothing, despite its
// name. The saved lock wins, and the bus's own isBusLocked serves as the default while the save
// has no entry for that name. Any value but 0 counts as locked.
void Main_Menu::IsBusLocked() {
    Businfo* bus = busOnDisplay();
    if (!bus) return;
    const bool locked =
        engine().store().readInt(Keys::busLock(bus->busName), bus->isBusLocked) != 0;
    bl::setActive(selectbtn, !locked);
    bl::setActive(buybtn, locked);
    bl::setActive(adBtn, locked);
    if (bl::Text* price = priceText.get())
        price->text = locked ? "Price: $ " + std::to_string(bus->busPrice) : "UNLOCKED";
}

void Main_Menu::BuyBtn() {
    Businfo* bus = busOnDisplay();
    if (!bus) return;
    bl::KeyStore& store = engine().store();
    if (!SaveRules::canAfford(SaveRules::coins(store), bus->busPrice)) {
        bl::activate(notification);
        return;
    }
    // The price is spent by adding its negative: a bus at 500 adds -500. The result also goes to
    // CommonInfo::coins, so that copy follows the save.
    CommonInfo::coins = SaveRules::addCoins(store, -bus->busPrice);
    bus->isBusLocked = 0;
    // This entry is what keeps the bus unlocked, because IsBusLocked asks the save first. It has
    // to be written before the refresh below, which would otherwise still find the bus locked.
    store.writeInt(Keys::busLock(bus->busName), 0);
    IsBusLocked();
    AssignCoins();
}

// The video's reward unlocks the bus on display (see installRewardActions).
void Main_Menu::LoadRewardedAd() {
    if (!AdsManager::instance) {
        log().info("No internet");
        return;
    }
    AdsManager::ask(&AdsManager::ShowRewardedVideoAd);
}

void Main_Menu::SelectBtn() {
    // Runs on each press, even while an earlier selection is still waiting, so the bus chosen last
    // is the one kept although the wait is not started again.
    CommonInfo::currentPlayer = busindex;
    engine().store().writeInt(Keys::SelectedTractor, busindex);
    // One pending selection at a time: a second press during the wait would otherwise bring
    // the mode choice back after the player has already gone back to the garage.
    if (!engine().scheduler().running(pendingSelection)) pendingSelection = start(LoadNewOne());
}

// A sequence that pauses at co_await and resumes after the wait, so the panels change only once
// the 3 seconds are over. The overlay and its banner are taken down before the interstitial is
// requested, and the garage stays active until the mode panel is on.
bl::Sequence Main_Menu::LoadNewOne() {
    BottomLeftAd();
    bl::activate(loading);
    co_await bl::seconds(kSelectionLoadingSeconds);
    bl::deactivate(loading);
    CloseBottomLeftAd();
    InterstitialAd();
    bl::activate(modePanel);
    bl::deactivate(garagePanel);
}

// Reads the balance from the save once and writes the same text to each label, skipping handles
// whose label is gone. Code that changes the coins has to call this again, as BuyBtn does; the
// labels do not follow the save by themselves.
void Main_Menu::AssignCoins() {
    const std::string balance = std::to_string(SaveRules::coins(engine().store()));
    for (const auto& label : coinsTexts) {
        if (bl::Text* t = label.get()) t->text = balance;
    }
}

// --- navigation ---

void Main_Menu::Mode_Back_Button() {
    bl::activate(garagePanel);
    bl::deactivate(modePanel);
}

void Main_Menu::City() {
    bl::activate(levelCity);
    bl::deactivate(modePanel);
}

void Main_Menu::ParkingMode() {
    bl::activate(levelPark);
    bl::deactivate(modePanel);
}

void Main_Menu::OffRoadMode() {
    bl::activate(levelOffroad);
    bl::deactivate(modePanel);
}

void Main_Menu::City_Back() {
    bl::activate(modePanel);
    bl::deactivate(levelCity);
}

void Main_Menu::OpenMode() { bl::activate(loadingOpenMode); }

void Main_Menu::Exit_Button() {
    bl::activate(exitPanel);
    bl::deactivate(menuPanel);
}

void Main_Menu::No() {
    bl::activate(menuPanel);
    bl::deactivate(exitPanel);
}

void Main_Menu::Yes() { engine().quit(); }

// Settings, the coin panel and the achievements each request the bottom-left banner on opening and
// hide it on closing. Another way out of one of them needs CloseBottomLeftAd too, or the banner is
// never told to hide.
void Main_Menu::Setting_Button() {
    bl::activate(settingPanel);
    BottomLeftAd();
}

void Main_Menu::Setting_Back_Button() {
    CloseBottomLeftAd();
    bl::deactivate(settingPanel);
}

void Main_Menu::PlusCoinPanel() {
    BottomLeftAd();
    bl::activate(plusPanel);
}

void Main_Menu::ClosePluse() {
    CloseBottomLeftAd();
    bl::deactivate(plusPanel);
}

// Unlike the settings and coin panels, this one takes the menu panel's place, so closing it has to
// bring the menu back.
void Main_Menu::AchivePanel() {
    BottomLeftAd();
    bl::activate(achievementPanel);
    bl::deactivate(menuPanel);
}

void Main_Menu::CloseAchivePanel() {
    bl::activate(menuPanel);
    bl::deactivate(achievementPanel);
    CloseBottomLeftAd();
}

// --- settings ---

void Main_Menu::Button_B() {
    SetControl(Button, Steering, Tilt, static_cast<int>(bl::DrivingMode::TouchButtons));
}

void Main_Menu::Tilt_B() {
    SetControl(Button, Steering, Tilt, static_cast<int>(bl::DrivingMode::Tilt));
}

void Main_Menu::Steering_B() {
    SetControl(Button, Steering, Tilt, static_cast<int>(bl::DrivingMode::SteeringWheel));
}

// Shows the object that matches the mode, hides the other two, then passes the mode on to the
// driving controls. For Tilt, btn and steer go off and tilt goes on. The three handles share one
// type, so swapping them at a call would compile and show the wrong one.
void Main_Menu::SetControl(const bl::ObjectHandle& btn, const bl::ObjectHandle& steer,
                           const bl::ObjectHandle& tilt, int mode) {
    bl::setActive(btn, mode == static_cast<int>(bl::DrivingMode::TouchButtons));
    bl::setActive(steer, mode == static_cast<int>(bl::DrivingMode::SteeringWheel));
    bl::setActive(tilt, mode == static_cast<int>(bl::DrivingMode::Tilt));
    bl::DrivingControls::select(engine(), mode);
}

// Touches only the menu's music source and does nothing when that is gone, whereas
// ChangeSoundVolume sets the listener's volume.
void Main_Menu::ChangeVolume(float value) {
    if (bl::AudioSource* music = BG_Music.get()) music->volume = value;
}

void Main_Menu::ChangeSoundVolume(float value) {
    bl::AudioSystem::of(engine()).setListenerVolume(value);
}

// --- rewarded videos ---

void Main_Menu::WatchAdGetCoin() { AddCoin(); }

// No coins are added here: this only requests the video. Each purpose has its own request (coins
// 3, level skip 2, parking 4), so the numbers are not interchangeable.
void Main_Menu::AddCoin() { AdsManager::ask(&AdsManager::ShowRewardedVideoAd3); }

void Main_Menu::SkipLevel() { LevelNext(); }

void Main_Menu::LevelNext() { AdsManager::ask(&AdsManager::ShowRewardedVideoAd2); }

void Main_Menu::SkipLevelParking() { LevelNextPark(); }

void Main_Menu::LevelNextPark() { AdsManager::ask(&AdsManager::ShowRewardedVideoAd4); }

void Main_Menu::SkipLevelOffRoad() { LevelNextOffRoad(); }

void Main_Menu::LevelNextOffRoad() { AdsManager::ask(&AdsManager::ShowRewardedVideoOffRoad); }

void Main_Menu::TopAd() { AdsManager::ask(&AdsManager::ShowAdaptiveBannerTop); }

void Main_Menu::BottomLeftAd() { AdsManager::ask(&AdsManager::ShowRectangleBannerBottomLeft); }

void Main_Menu::CloseBottomLeftAd() { AdsManager::ask(&AdsManager::HideBottomLeftBanner); }

void Main_Menu::InterstitialAd() { AdsManager::ask(&AdsManager::ShowInterstitial); }

// --- outbound links ---

bl::LinkOpener& Main_Menu::links() {
    // The engine keeps one opener, created at the first link pressed and reused afterwards. It is
    // configured only at that moment, and only if a scene loader exists then; a loader added later
    // does not change it.
    if (auto* opener = engine().system<bl::LinkOpener>()) return *opener;
    auto& opener = engine().addSystem(std::make_unique<bl::LinkOpener>(engine()));
    if (auto* loader = engine().system<bl::SceneLoader>())
        opener.configure(loader->contentRoot() / kSettingsFile);
    return opener;
}

void Main_Menu::openLink(bl::Link link) { links().open(link); }

void Main_Menu::RateUs() { openLink(bl::Link::StorePage); }
void Main_Menu::MoreGame() { openLink(bl::Link::DeveloperPage); }
void Main_Menu::PrivacyLink() { openLink(bl::Link::PrivacyPolicy); }
void Main_Menu::OtherTitle1() { openLink(bl::Link::OtherTitle1); }
void Main_Menu::OtherTitle2() { openLink(bl::Link::OtherTitle2); }

}  // namespace busline
