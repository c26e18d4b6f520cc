/*
 * Fits the shared mode flow to the parking levels by settings, with no hook of its own beyond the
 * skip. The opening's wait comes from a table of twelve times: level index 2 waits 33.5 game
 * seconds, and an index of 12 or more does not wait.
 */
#include "modes/ParkingManager.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "state/SceneVocabulary.h"

namespace busline {

bl::Handle<ParkingManager> ParkingManager::instance;

// Apart from the mode itself, this differs from the city setup in two settings: the black screen
// is hidden after the opening, and the hand-over is the instruction panel.
ParkingManager::ParkingManager()
    : ModeManager({.mode = Modes::ParkingMode,
                   .environment = SceneVocabulary::EnvironmentTemplate,
                   .missingEnvironment = "Environment prefab 'mirva envir' not found in Resources!",
                   .listenerVolumeAtCreation = true,
                   .hideBannersAtCreation = true,
                   .topBannerAtOpening = true,
                   .interstitialOnSkip = true,
                   .hideBlackScreenAfterOpening = true,
                   .handOver = HandOver::InstructionPanel}) {}

// GateAnimation is not bound here, unlike in the other three modes. The list skipObject is read by
// level index: a skip hides the entry of the level being played.
void ParkingManager::describe(bl::Table<ParkingManager>& t) {
    t.field("isTesting", &ParkingManager::isTesting)
        .field("levelIndex", &ParkingManager::levelIndex)
        .field("playerIndex", &ParkingManager::playerIndex)
        .field("bgMusic", &ParkingManager::bgMusic)
        .field("player", &ParkingManager::player)
        .field("vehicleCam", &ParkingManager::vehicleCam)
        .field("players", &ParkingManager::players)
        .field("mainCam", &ParkingManager::mainCam)
        .field("selectedPlayer", &ParkingManager::selectedPlayer)
        .field("selectedMode", &ParkingManager::selectedMode)
        .field("selectedLevel", &ParkingManager::selectedLevel)
        .field("mode", &ParkingManager::mode)
        .field("parkingModeLevelInfo", &ParkingManager::parkingModeLevelInfo)
        .field("isSkip", &ParkingManager::isSkip)
        .field("showObjects", &ParkingManager::showObjects)
        .field("skipObject", &ParkingManager::skipObject)
        .field("instrucationLayer", &ParkingManager::instrucationLayer)
        .field("textOrder", &ParkingManager::textOrder)
        .operation("Skip", &ParkingManager::Skip)
        .operation("EngineStartBtn", &ParkingManager::EngineStartBtn);
}

bool ParkingManager::registerInstance() { return registerAs(instance); }

}  // namespace busline
