#include "hud/UiManager.h"

#include "hud/TimeManager.h"
#include "menu/AchievementManager.h"
#include "modes/GameManager.h"
#include "modes/GameManagerOffRoad.h"
#include "modes/OpenWorldManager.h"
#include "modes/ParkingManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Activation.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/KeyStore.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"
#include "services/AdsManager.h"
#include "state/CommonInfo.h"
#include "state/Keys.h"
#include "state/SaveRules.h"
#include "state/SceneVocabulary.h"

namespace busline {

bl::Handle<UiManager> UiManager::instance;

void UiManager::describe(bl::Table<UiManager>& t) {
    t.field("blackScreen", &UiManager::blackScreen)
        .field("blackAnimation", &UiManager::blackAnimation)
        .field("pauseGame", &UiManager::pauseGame)
        .field("completeGame", &UiManager::completeGame)
        .field("victoryPanel", &UiManager::victoryPanel)
        .field("FailPanel", &UiManager::FailPanel)
        .field("instruction", &UiManager::instruction)
        .field("vehicleControlsCanvas", &UiManager::vehicleControlsCanvas)
        .field("engStartBtn", &UiManager::engStartBtn)
        .field("filling_Fuel", &UiManager::filling_Fuel)
        .field("loading", &UiManager::loading)
        .field("skipButton", &UiManager::skipButton)
        .field("sadPanel", &UiManager::sadPanel)
        .field("arrow", &UiManager::arrow)
        .field("steer", &UiManager::steer)
        .field("Bg_Music", &UiManager::Bg_Music)
        .field("StartingSound", &UiManager::StartingSound)
        .field("previousVolume", &UiManager::previousVolume)
        .operation("Complete", &UiManager::Complete)
        .operation("Home", &UiManager::Home)
        .operation("Next", &UiManager::Next)
        .operation("NextPark", &UiManager::NextPark)
        .operation("NextOffRoad", &UiManager::NextOffRoad)
        .operation("SkipLevel", &UiManager::SkipLevel)
        .operation("SkipLevelParking", &UiManager::SkipLevelParking)
        .operation("SkipLevelOffRoad", &UiManager::SkipLevelOffRoad)
        .operation("CoinAddFree", &UiManager::CoinAddFree)
        .operation("Pause", &UiManager::Pause)
        .operation("Resume", &UiManager::Resume)
        .operation("Restart", &UiManager::Restart)
        .operation("OnTimeRunOut", &UiManager::OnTimeRunOut)
        .operation("ControlChange", &UiManager::ControlChange)
        .operation("ChangeVolume", &UiManager::ChangeVolume)
        .operation("MusicBtn", &UiManager::MusicBtn)
        .operation("ChangeVolumeSound", &UiManager::ChangeVolumeSound)
        .operation("Steering", &UiManager::Steering)
        .operation("Arrow", &UiManager::Arrow);
}

void UiManager::onCreate() {
    if (instance) {
        log().info("Mirva_Dev");
        return;
    }
    instance = handle<UiManager>();
}

void UiManager::onFirstFrame() {
    HideAd();
    if (!OpenWorldManager::instance) InitializeTimeManager();
}

void UiManager::InitializeTimeManager() {
    if (!TimeManager::Instance) {
        bl::Object* o = engine().activeScene().create(SceneVocabulary::TimeManagerName);
        bl::Registry::attach<TimeManager>(*o);
    }
    if (TimeManager* timer = TimeManager::Instance.get()) {
        timer->completionPanel = completeGame;
        timer->failPanel = FailPanel;
        timer->pausePanel = pauseGame;
    }
}

void UiManager::Complete() {
    bl::activate(completeGame);
    if (TimeManager* timer = TimeManager::Instance.get()) timer->CompleteLevel();
    bl::KeyStore& store = engine().store();
    const int level = CommonInfo::currentLevel;
    auto advanceProgress = [&](Modes mode) {
        const char* key = SaveRules::progressKey(mode);
        const int progress = store.readInt(key, 0);
        if (progress == level)
            store.writeInt(key, SaveRules::progressAfterCompletion(progress, level));
    };
    if (GameManager* city = GameManager::instance.get()) {
        bl::deactivate(city->trafficManager);
        bl::deactivate(city->trafficSpawn);
        advanceProgress(Modes::CityMode);
        const int n = store.readInt(Keys::LevelsCompleted, 0) + 1;
        if (AchievementManager* achievements = AchievementManager::Instance.get()) {
            achievements->OnLevelComplete(n);
        } else {
            store.writeInt(Keys::LevelsCompleted, n);
        }
    }
    if (ParkingManager::instance) advanceProgress(Modes::ParkingMode);
    if (GameManagerOffRoad::instance) advanceProgress(Modes::OffRoad);
    SaveRules::addCoins(store, SaveRules::completionCoins);
    BannerAd();
    IntersitialAd();
}

void UiManager::Home() { LoadScene(SceneVocabulary::MainMenuIndex); }

void UiManager::LoadScene(int sceneIndex) {
    if (auto* loader = engine().system<bl::SceneLoader>()) loader->loadInBackground(sceneIndex);
    bl::AudioSystem::of(engine()).setListenerVolume(1);
}

void UiManager::Advance(int levelCount) {
    if (CommonInfo::currentLevel >= levelCount - 1) {
        LoadScene(SceneVocabulary::MainMenuIndex);
        return;
    }
    CommonInfo::currentLevel += 1;
    IntersitialAd();
    bl::activate(loading);
}

void UiManager::Skip(int levelCount) {
    if (CommonInfo::currentLevel < levelCount - 1) {
        CommonInfo::currentLevel += 1;
        bl::activate(loading);
    }
}

// Without the mode's manager there is no list: the level counts as the last one.
void UiManager::Next() {
    GameManager* m = GameManager::instance.get();
    Advance(m ? static_cast<int>(m->cityModeLevelInfo.size()) : 0);
}

void UiManager::NextPark() {
    ParkingManager* m = ParkingManager::instance.get();
    Advance(m ? static_cast<int>(m->parkingModeLevelInfo.size()) : 0);
}

void UiManager::NextOffRoad() {
    GameManagerOffRoad* m = GameManagerOffRoad::instance.get();
    Advance(m ? static_cast<int>(m->offRoadLevelInfo.size()) : 0);
}

void UiManager::SkipLevel() {
    SkipLevelWatchAd();
    GameManager* m = GameManager::instance.get();
    Skip(m ? static_cast<int>(m->cityModeLevelInfo.size()) : 0);
}

void UiManager::SkipLevelParking() {
    SkipLevelParkWatchAd();
    ParkingManager* m = ParkingManager::instance.get();
    Skip(m ? static_cast<int>(m->parkingModeLevelInfo.size()) : 0);
}

void UiManager::SkipLevelOffRoad() {
    SkipLevelOffRoadAd();
    GameManagerOffRoad* m = GameManagerOffRoad::instance.get();
    Skip(m ? static_cast<int>(m->offRoadLevelInfo.size()) : 0);
}

void UiManager::CoinAddFree() { FreeCoinAd(); }

void UiManager::Pause() {
    bl::AudioSystem& audio = bl::AudioSystem::of(engine());
    previousVolume = audio.listenerVolume();
    bl::deactivate(vehicleControlsCanvas);
    bl::activate(pauseGame);
    if (TimeManager* timer = TimeManager::Instance.get()) timer->SetPaused(true);
    BannerAd();
    IntersitialAd();
    engine().setTimeScale(0);
    audio.setListenerVolume(0);
}

void UiManager::Resume() {
    auto startEngine = [](const bl::ObjectHandle& bus) {
        bl::Object* o = bus.get();
        if (auto* vehicle = o ? o->get<bl::VehicleController>() : nullptr) vehicle->StartEngine();
    };
    if (GameManager* m = GameManager::instance.get()) startEngine(m->player);
    if (ParkingManager* m = ParkingManager::instance.get()) startEngine(m->player);
    if (OpenWorldManager* m = OpenWorldManager::instance.get()) startEngine(m->player);
    if (GameManagerOffRoad* m = GameManagerOffRoad::instance.get()) startEngine(m->player);
    bl::activate(vehicleControlsCanvas);
    bl::deactivate(pauseGame);
    if (TimeManager* timer = TimeManager::Instance.get()) timer->SetPaused(false);
    HideAd();
    engine().setTimeScale(1);
    bl::AudioSystem::of(engine()).setListenerVolume(previousVolume);
}

void UiManager::Restart() {
    if (TimeManager* timer = TimeManager::Instance.get()) timer->InitializeTimer();
    start(PanelRestart());
}

bl::Sequence UiManager::PanelRestart() {
    bl::deactivate(vehicleControlsCanvas);
    bl::activate(loading);
    co_await bl::seconds(5);
    LoadScene(engine().activeScene().buildIndex());
}

void UiManager::OnTimeRunOut() { start(SadAndFail()); }

bl::Sequence UiManager::SadAndFail() {
    bl::deactivate(vehicleControlsCanvas);
    bl::activate(sadPanel);
    co_await bl::seconds(3);
    bl::deactivate(sadPanel);
    bl::activate(FailPanel);
    engine().setTimeScale(0);
    BannerAd();
    IntersitialAd();
}

void UiManager::ControlChange() {
    bl::KeyStore& store = engine().store();
    auto step = SaveRules::nextControls(store.readInt(Keys::Controls, 0));
    if (!step) return;
    bl::DrivingControls::select(engine(), static_cast<int>(step->select));
    store.writeInt(Keys::Controls, step->store);
}

void UiManager::ChangeVolume(float value) {
    if (bl::AudioSource* music = Bg_Music.get()) music->volume = value;
}

void UiManager::MusicBtn(float value) { ChangeVolume(value); }

void UiManager::ChangeVolumeSound(float value) {
    bl::AudioSystem::of(engine()).setListenerVolume(value);
}

void UiManager::Steering() {
    SetControl(arrow, steer, static_cast<int>(SaveRules::Scheme::SteeringWheel));
}

void UiManager::Arrow() {
    SetControl(arrow, steer, static_cast<int>(SaveRules::Scheme::TouchButtons));
}

void UiManager::SetControl(const bl::ObjectHandle& arrowControls,
                           const bl::ObjectHandle& steerControls, int mode) {
    bl::setActive(arrowControls, mode == static_cast<int>(SaveRules::Scheme::TouchButtons));
    bl::setActive(steerControls, mode == static_cast<int>(SaveRules::Scheme::SteeringWheel));
    bl::DrivingControls::select(engine(), mode);
}

void UiManager::BannerAd() { AdsManager::ask(&AdsManager::ShowRectangleBannerBottomLeft); }
void UiManager::HideAd() { AdsManager::ask(&AdsManager::HideBottomLeftBanner); }
void UiManager::IntersitialAd() { AdsManager::ask(&AdsManager::ShowInterstitial); }
void UiManager::SkipLevelWatchAd() { AdsManager::ask(&AdsManager::ShowRewardedVideoAd2); }
void UiManager::SkipLevelParkWatchAd() { AdsManager::ask(&AdsManager::ShowRewardedVideoAd4); }
void UiManager::SkipLevelOffRoadAd() { AdsManager::ask(&AdsManager::ShowRewardedVideoOffRoad); }
void UiManager::FreeCoinAd() { AdsManager::ask(&AdsManager::ShowRewardedVideoAd3); }

}  // namespace busline
