/*
 * Fits the shared mode flow to the city levels. The constructor hands the base class its settings,
 * and the base then calls the hooks below as the opening, the skip and the engine start proceed.
 * The hooks act on selectedLevel, which counts from 0, and on the object lists filled in through
 * describe().
 */
#include "modes/GameManager.h"

#include <string>
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

#include "platform/core/Activation.h"
#include "services/AnalyticsScript.h"
#include "state/SceneVocabulary.h"

namespace busline {

bl::Handle<GameManager> GameManager::instance;

// Of the mode managers, this one alone ends its opening on the engine-start button and does not
// ask for the black screen to be hidden afterwards.
GameManager::GameManager()
    : ModeManager({.mode = Modes::CityMode,
                   .environment = SceneVocabulary::EnvironmentTemplate,
                   .missingEnvironment = "Environment prefab 'mirva envir' not found in Resources!",
                   .listenerVolumeAtCreation = true,
                   .hideBannersAtCreation = true,
                   .topBannerAtOpening = true,
                   .interstitialOnSkip = true,
                   .hideBlackScreenAfterOpening = false,
                   .handOver = HandOver::EngineStartButton}) {}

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

// Succeeds only while no live manager is registered; a false result marks this one as a duplicate
// for the base class.
bool GameManager::registerInstance() { return registerAs(instance); }

void GameManager::openingStaged() {
    bl::activate(trafficManager);
    bl::activate(trafficSpawn);
}

void GameManager::openingWaitBegins() {
    // The event counts levels from 1: index 0 is sent as LevelNo1 and index 11 as LevelNo12. With
    // no analytics instance the opening goes on without the event.
    if (AnalyticsScript::instance)
        AnalyticsScript::instance->EventCall("LevelNo" + std::to_string(selectedLevel + 1));
}

void GameManager::openingWaitEnded() {
    if (selectedLevel == 0) showObject(0, true);
    if (selectedLevel == 11) showObject(1, true);
}

void GameManager::showObject(size_t index, bool active) {
    // A scene may list fewer objects than the fixed indices used here; an index past the end does
    // nothing.
    if (index < showObjects.size()) bl::setActive(showObjects[index], active);
}

void GameManager::skipObjects() {
    // This runs before the switch, so an object that is in both lists ends up as the switch leaves
    // it.
    hideForLevel(skipObject);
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
}

void GameManager::SetCamera() { log().warning("Set Camera if you want"); }

}  // namespace busline
