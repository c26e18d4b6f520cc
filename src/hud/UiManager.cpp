/*
 * Steers a level from its first frame to its end and on to the next scene. The two ends, Complete
 * and SadAndFail, both go through a claim on m_end first, so a level that was won cannot fail
 * afterwards, nor the reverse, and Pause and Resume do nothing once it has left Running. The
 * countdown lives in TimeManager: this class creates it where needed, hands it the panels, pauses
 * it and tells it of a completion, while the timer starts SadAndFail when time runs out. Moving on
 * works through CommonInfo::currentLevel, which is raised before the loading object is shown.
 */
#include "hud/UiManager.h"

#include "hud/TimeManager.h"
#include "menu/AchievementManager.h"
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
#include "state/LevelHost.h"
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

// A second controller leaves instance with the first one, so code that goes through instance keeps
// talking to the same m_end.
void UiManager::onCreate() {
    if (instance) {
        log().info("Mirva_Dev");
        return;
    }
    instance = handle<UiManager>();
}

void UiManager::onFirstFrame() {
    // Complete and SadAndFail ask for the banner and do not hide it again, so a level starts by
    // putting it away.
    HideAd();
    // The driving controls keep the mode chosen last in the run, in the main menu as on a pause
    // panel: a level shows the steering wheel when that is the mode.
    if (bl::DrivingControls::mode(engine()) == bl::DrivingMode::SteeringWheel) Steering();
    // The open world runs without a countdown, and so does the story city, which has no mode
    // manager and uses this controller only for its pause.
    if (LevelHost::current && !LevelHost::playing(Modes::OpenWorld)) InitializeTimeManager();
}

// Uses the timer the scene brings, or creates one. Either way it gets this controller's panels:
// without completionPanel the timer would skip its completion labels.
void UiManager::InitializeTimeManager() {
    if (!TimeManager::Instance) {
        bl::Object* o = engine().activeScene().create(SceneVocabulary::TimeManagerName);
        bl::Registry::attach<TimeManager>(*o);
    }
    // Instance is read again because TimeManager::onCreate is what fills it.
    if (TimeManager* timer = TimeManager::Instance.get()) {
        timer->completionPanel = completeGame;
        timer->failPanel = FailPanel;
        timer->pausePanel = pauseGame;
    }
}

// True from Running and from Won, so the finish sequence can claim the win first and Complete can
// claim it again. False after Completed, which is what makes a second Complete stop, and after
// Failed.
bool UiManager::ClaimWin() {
    if (m_end == LevelEnd::Running) m_end = LevelEnd::Won;
    return m_end == LevelEnd::Won;
}

// Stays true once the level has failed, so a later failure sequence can still run its panels;
// false after Won or Completed.
bool UiManager::ClaimFailure() {
    if (m_end == LevelEnd::Running) m_end = LevelEnd::Failed;
    return m_end == LevelEnd::Failed;
}

// Ends a won level: shows the panel, stops the timer, stores progress and pays the coins. It works
// with or without a finish sequence having claimed the win before.
void UiManager::Complete() {
    // After the failure has begun, or a first completion, this pays and shows nothing.
    if (!ClaimWin()) return;
    // Set before anything is paid, so the progress, the completion count and the coins are handled
    // once per level run.
    m_end = LevelEnd::Completed;
    bl::activate(completeGame);
    if (TimeManager* timer = TimeManager::Instance.get()) timer->CompleteLevel();
    bl::KeyStore& store = engine().store();
    const int level = CommonInfo::currentLevel;
    LevelHost* host = LevelHost::current.get();
    if (LevelHost* city = LevelHost::playing(Modes::CityMode)) city->stopTraffic();
    // A host without a progress key has no progress to store.
    if (const char* key = host ? host->progressKey() : nullptr) {
        const int progress = store.readInt(key, 0);
        // Progress moves only when the level played is the one it stands at: with 4 stored,
        // finishing level 4 advances it, while replaying level 2 leaves it at 4.
        if (progress == level)
            store.writeInt(key, SaveRules::progressAfterCompletion(progress, level));
    }
    if (LevelHost::playing(Modes::CityMode)) {
        // Counts city completions, replays included, unlike the progress above.
        const int n = store.readInt(Keys::LevelsCompleted, 0) + 1;
        if (AchievementManager* achievements = AchievementManager::Instance.get()) {
            achievements->OnLevelComplete(n);
        } else {
            // With no achievement manager to take the new total, it is written here so that the
            // completion still counts.
            store.writeInt(Keys::LevelsCompleted, n);
        }
    }
    SaveRules::addCoins(store, SaveRules::completionCoins);
    BannerAd();
    IntersitialAd();
}

void UiManager::Home() { LoadScene(SceneVocabulary::MainMenuIndex); }

// Pause sets the listener volume to 0 and leaving from the pause panel does not go through Resume,
// so the volume is put back here; otherwise the next scene would be silent.
void UiManager::LoadScene(int sceneIndex) {
    if (auto* loader = engine().system<bl::SceneLoader>()) loader->loadInBackground(sceneIndex);
    bl::AudioSystem::of(engine()).setListenerVolume(1);
}

// Levels count from 0: with 10 of them, index 8 moves on to 9, and index 9 goes to the main menu.
// A count of 0 makes the limit -1, so the menu follows from any level. Only the menu path loads a
// scene here; the other raises the index and shows the loading object.
void UiManager::Advance(int levelCount) {
    if (CommonInfo::currentLevel >= levelCount - 1) {
        LoadScene(SceneVocabulary::MainMenuIndex);
        return;
    }
    CommonInfo::currentLevel += 1;
    IntersitialAd();
    bl::activate(loading);
}

// Unlike Advance, the last level stays where it is: no index change, no loading object and no way
// to the menu.
void UiManager::Skip(int levelCount) {
    if (CommonInfo::currentLevel < levelCount - 1) {
        CommonInfo::currentLevel += 1;
        bl::activate(loading);
    }
}

// The level count of the mode's list; without that mode's manager there is no list and the
// level counts as the last one.
int UiManager::levelCountOf(Modes mode) {
    LevelHost* host = LevelHost::playing(mode);
    return host ? host->levelCount() : 0;
}

void UiManager::Next() { Advance(levelCountOf(Modes::CityMode)); }
void UiManager::NextPark() { Advance(levelCountOf(Modes::ParkingMode)); }
void UiManager::NextOffRoad() { Advance(levelCountOf(Modes::OffRoad)); }

void UiManager::SkipLevel() {
    SkipLevelWatchAd();
    Skip(levelCountOf(Modes::CityMode));
}

void UiManager::SkipLevelParking() {
    SkipLevelParkWatchAd();
    Skip(levelCountOf(Modes::ParkingMode));
}

void UiManager::SkipLevelOffRoad() {
    SkipLevelOffRoadAd();
    Skip(levelCountOf(Modes::OffRoad));
}

void UiManager::CoinAddFree() { FreeCoinAd(); }

// Pause and Resume pair up while the level runs: a second Pause would save the muted volume,
// and either one after the level ended would bring a failed or finished level back to life.
void UiManager::Pause() {
    if (m_paused || levelEnded()) return;
    m_paused = true;
    bl::AudioSystem& audio = bl::AudioSystem::of(engine());
    // Read before the mute at the end of this method, as Resume restores this value.
    previousVolume = audio.listenerVolume();
    bl::deactivate(vehicleControlsCanvas);
    bl::activate(pauseGame);
    // The timer counts real time, so freezing the game would not stop it; it has to be told.
    if (TimeManager* timer = TimeManager::Instance.get()) timer->SetPaused(true);
    BannerAd();
    IntersitialAd();
    // SetPaused has done this already when there is a timer; a level without a countdown, such as
    // the open world, needs it here.
    engine().setTimeScale(0);
    audio.setListenerVolume(0);
}

void UiManager::Resume() {
    if (!m_paused || levelEnded()) return;
    m_paused = false;
    // The host, its bus and the bus's controller may each be absent; then no engine is started and
    // the rest of the resume goes on.
    if (LevelHost* host = LevelHost::current.get()) {
        bl::Object* bus = host->levelBus().get();
        if (auto* vehicle = bus ? bus->get<bl::VehicleController>() : nullptr)
            vehicle->StartEngine();
    }
    bl::activate(vehicleControlsCanvas);
    bl::deactivate(pauseGame);
    if (TimeManager* timer = TimeManager::Instance.get()) timer->SetPaused(false);
    HideAd();
    engine().setTimeScale(1);
    bl::AudioSystem::of(engine()).setListenerVolume(previousVolume);
}

// The timer rewinds at once, while the scene is reloaded only after the wait in PanelRestart.
// m_end is not reset here.
void UiManager::Restart() {
    if (TimeManager* timer = TimeManager::Instance.get()) timer->InitializeTimer();
    start(PanelRestart());
}

bl::Sequence UiManager::PanelRestart() {
    bl::deactivate(vehicleControlsCanvas);
    bl::activate(loading);
    co_await bl::seconds(5);
    // Loads the scene being played again by its own build index; currentLevel is unchanged, so the
    // same level is meant.
    LoadScene(engine().activeScene().buildIndex());
}

// The timer starts SadAndFail itself; this is the same failure as an operation that can be called
// by name.
void UiManager::OnTimeRunOut() { start(SadAndFail()); }

bl::Sequence UiManager::SadAndFail() {
    // Once the finish is reached the countdown can no longer fail the level.
    if (!ClaimFailure()) co_return;
    bl::deactivate(vehicleControlsCanvas);
    bl::activate(sadPanel);
    co_await bl::seconds(3);
    bl::deactivate(sadPanel);
    bl::activate(FailPanel);
    // Freezing comes last, so the game keeps running behind the sad panel for its 3 seconds and
    // stands still under the failure panel.
    engine().setTimeScale(0);
    BannerAd();
    IntersitialAd();
}

// A step carries two values: the scheme to apply now and the number to save for the next change.
// Without a step both the controls and the store stay as they are.
void UiManager::ControlChange() {
    bl::KeyStore& store = engine().store();
    auto step = SaveRules::nextControls(store.readInt(Keys::Controls, 0));
    if (!step) return;
    bl::DrivingControls::select(engine(), static_cast<int>(step->select));
    store.writeInt(Keys::Controls, step->store);
}

// Changes the music source alone, whereas ChangeVolumeSound sets the listener's volume, the one
// Pause mutes.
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

// Shows the control set that belongs to the mode and hides the other; a mode that is neither would
// hide both. The number goes to DrivingControls as it is, so SaveRules::Scheme has to number its
// schemes as bl::DrivingMode does.
void UiManager::SetControl(const bl::ObjectHandle& arrowControls,
                           const bl::ObjectHandle& steerControls, int mode) {
    bl::setActive(arrowControls, mode == static_cast<int>(SaveRules::Scheme::TouchButtons));
    bl::setActive(steerControls, mode == static_cast<int>(SaveRules::Scheme::SteeringWheel));
    bl::DrivingControls::select(engine(), mode);
}

// The requests below name the AdsManager method to run and leave finding the manager to ask.
void UiManager::BannerAd() { AdsManager::ask(&AdsManager::ShowRectangleBannerBottomLeft); }
void UiManager::HideAd() { AdsManager::ask(&AdsManager::HideBottomLeftBanner); }
void UiManager::IntersitialAd() { AdsManager::ask(&AdsManager::ShowInterstitial); }
void UiManager::SkipLevelWatchAd() { AdsManager::ask(&AdsManager::ShowRewardedVideoAd2); }
void UiManager::SkipLevelParkWatchAd() { AdsManager::ask(&AdsManager::ShowRewardedVideoAd4); }
void UiManager::SkipLevelOffRoadAd() { AdsManager::ask(&AdsManager::ShowRewardedVideoOffRoad); }
void UiManager::FreeCoinAd() { AdsManager::ask(&AdsManager::ShowRewardedVideoAd3); }

}  // namespace busline
