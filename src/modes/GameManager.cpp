#include "modes/GameManager.h"

#include <string>

#include "hud/UiManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Activation.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "platform/vehicle/VehicleController.h"
#include "services/AdsManager.h"
#include "services/AnalyticsScript.h"
#include "state/CommonInfo.h"
#include "state/SceneVocabulary.h"

namespace busline {

bl::Handle<GameManager> GameManager::instance;

void GameManager::describe(bl::Table<GameManager>& t) {
    t.field("isTesting", &GameManager::isTesting)
        .field("levelIndex", &GameManager::levelIndex)
        .field("playerIndex", &GameManager::playerIndex)
        .field("bgMusic", &GameManager::bgMusic)
        .field("player", &GameManager::player)
        .field("vehicleCam", &GameManager::vehicleCam)
        .field("trafficManager", &GameManager::trafficManager)
        .field("trafficSpawn", &GameManager::trafficSpawn)
        .field("players", &GameManager::players)
        .field("mainCam", &GameManager::mainCam)
        .field("selectedPlayer", &GameManager::selectedPlayer)
        .field("selectedMode", &GameManager::selectedMode)
        .field("selectedLevel", &GameManager::selectedLevel)
        .field("mode", &GameManager::mode)
        .field("cityModeLevelInfo", &GameManager::cityModeLevelInfo)
        .field("isSkip", &GameManager::isSkip)
        .field("showObjects", &GameManager::showObjects)
        .field("skipObject", &GameManager::skipObject)
        .operation("Skip", &GameManager::Skip)
        .operation("EngineStartBtn", &GameManager::EngineStartBtn)
        .operation("GateAnimation", &GameManager::GateAnimation)
        .operation("StartVehicle", &GameManager::StartVehicle)
        .operation("SetCamera", &GameManager::SetCamera);
}

void GameManager::onCreate() {
    if (instance) {
        object().destroy();
        return;
    }
    instance = handle<GameManager>();
    LoadEnvironment();
    AssignGameSettings();
    bl::AudioSystem::of(engine()).setListenerVolume(1);
    AdsManager::ask(&AdsManager::HideAllBanners);
}

void GameManager::LoadEnvironment() {
    auto* loader = engine().system<bl::SceneLoader>();
    if (!loader || !loader->resourceExists(SceneVocabulary::EnvironmentTemplate)) {
        log().error("Environment prefab 'mirva envir' not found in Resources!");
        return;
    }
    loader->instantiate(SceneVocabulary::EnvironmentTemplate);
}

void GameManager::AssignGameSettings() {
    if (isTesting) {
        selectedMode = mode;
        selectedLevel = levelIndex;
        selectedPlayer = playerIndex;
    } else {
        selectedMode = CommonInfo::currentMode;
        selectedLevel = CommonInfo::currentLevel;
        selectedPlayer = CommonInfo::currentPlayer;
    }
}

void GameManager::onFirstFrame() {
    // The duplicate destroys itself on creation; it must not also run an opening.
    if (instance.get() == this) start(Opening());
}

void GameManager::TopBigAd() { AdsManager::ask(&AdsManager::ShowAdaptiveBannerTop); }

const LevelInfo* GameManager::record() const {
    if (selectedLevel < 0 || selectedLevel >= static_cast<int>(cityModeLevelInfo.size())) {
        return nullptr;
    }
    return &cityModeLevelInfo[static_cast<size_t>(selectedLevel)];
}

void GameManager::showObject(size_t index, bool active) {
    if (index < showObjects.size()) bl::setActive(showObjects[index], active);
}

bl::Sequence GameManager::Opening() {
    TopBigAd();
    selectedMode = Modes::CityMode;
    const LevelInfo* level = record();
    UiManager* ui = UiManager::instance.get();
    if (!level || !ui) {
        log().error("City level " + std::to_string(selectedLevel) +
                    (level ? " has no level flow controller in its scene."
                           : " has no record in cityModeLevelInfo."));
        co_return;
    }
    bl::activate(level->level);
    bl::ObjectHandle slot;
    if (selectedPlayer >= 0 && selectedPlayer < static_cast<int>(players.size())) {
        slot = players[static_cast<size_t>(selectedPlayer)];
    }
    player = slot ? slot : level->player;
    bl::activate(level->startCutScene);
    bl::activate(trafficManager);
    bl::activate(trafficSpawn);
    if (bl::Object* bus = player.get(); bus && level->playerPosition) {
        bus->setPosition(level->playerPosition->position());
        bus->setRotation(level->playerPosition->rotation());
    }
    bl::activate(player);
    bl::activate(ui->skipButton);

    if (selectedLevel < 12) {
        if (AnalyticsScript::instance) {
            AnalyticsScript::instance->EventCall("LevelNo" + std::to_string(selectedLevel + 1));
        }
        co_await bl::seconds(openingSeconds[selectedLevel]);
    }
    // The record may have gone with a reloaded list; look it up again after the wait.
    level = record();
    if (selectedLevel == 0) showObject(0, true);
    if (selectedLevel == 11) showObject(1, true);
    engine().setTimeScale(1);
    if (UiManager* u = UiManager::instance.get()) bl::deactivate(u->skipButton);
    if (isSkip) co_return;
    if (bl::Camera* cam = mainCam.get()) cam->setEnabled(true);
    if (level) bl::deactivate(level->startCutScene);
    if (UiManager* u = UiManager::instance.get()) bl::activate(u->engStartBtn);
}

void GameManager::Skip() {
    AdsManager::ask(&AdsManager::ShowInterstitial);
    if (selectedLevel >= 0 && selectedLevel < static_cast<int>(skipObject.size())) {
        bl::deactivate(skipObject[static_cast<size_t>(selectedLevel)]);
    }
    switch (selectedLevel) {
        case 11:
            showObject(1, true);
            showObject(2, false);
            showObject(4, false);
            break;
        case 10:
            showObject(2, false);
            showObject(3, false);
            break;
        case 0: showObject(0, true); break;
        default: break;
    }
    isSkip = true;
    if (bl::Camera* cam = mainCam.get()) cam->setEnabled(true);
    if (const LevelInfo* level = record()) bl::deactivate(level->startCutScene);
    if (UiManager* ui = UiManager::instance.get()) bl::activate(ui->engStartBtn);
}

void GameManager::EngineStartBtn() { start(EnginePanel()); }

bl::Sequence GameManager::EnginePanel() {
    if (UiManager* ui = UiManager::instance.get()) {
        if (bl::AudioSource* sound = ui->StartingSound.get()) sound->Play();
    }
    co_await bl::seconds(2.5);
    if (UiManager* ui = UiManager::instance.get()) bl::deactivate(ui->engStartBtn);
    co_await bl::seconds(0.5);
    if (UiManager* ui = UiManager::instance.get()) bl::activate(ui->vehicleControlsCanvas);
    StartVehicle();
    SetCamera();
}

void GameManager::GateAnimation(bool isOpening) {
    bl::Object* bus = player.get();
    bl::Animator* animator = bus ? bus->get<bl::Animator>() : nullptr;
    if (!animator) return;
    animator->setBool(SceneVocabulary::BusOpen, isOpening);
    animator->setBool(SceneVocabulary::BusClose, !isOpening);
}

void GameManager::StartVehicle() {
    bl::Object* bus = player.get();
    if (auto* vehicle = bus ? bus->get<bl::VehicleController>() : nullptr) vehicle->StartEngine();
}

void GameManager::SetCamera() { log().warning("Set Camera if you want"); }

}  // namespace busline
