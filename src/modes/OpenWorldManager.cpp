/*
 * Fits the shared mode flow to the open world, where the opening lasts the same time for every
 * level. The hooks carry two things through that flow: the `window` overlay, which goes up when
 * the opening is staged and comes down at its end, and the traffic, which waits for the engine.
 */
#include "modes/OpenWorldManager.h"

#include "platform/core/Activation.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "state/SceneVocabulary.h"

namespace busline {

bl::Handle<OpenWorldManager> OpenWorldManager::instance;

OpenWorldManager::OpenWorldManager()
    : ModeManager({.mode = Modes::OpenWorld,
                   .environment = SceneVocabulary::EnvironmentTemplate,
                   .missingEnvironment = "Environment prefab 'mirva envir' not found in resources!",
                   .listenerVolumeAtCreation = true,
                   .hideBannersAtCreation = false,
                   .topBannerAtOpening = false,
                   .interstitialOnSkip = false,
                   .hideBlackScreenAfterOpening = true,
                   .handOver = HandOver::InstructionPanel}) {}

// The inherited isTesting and levelIndex are left unbound, so they keep their defaults unless code
// sets them. EngineStartButton is this mode's own name for the shared engine-start sequence.
void OpenWorldManager::describe(bl::Table<OpenWorldManager>& t) {
    t.field("playerIndex", &OpenWorldManager::playerIndex)
        .field("bGMusic", &OpenWorldManager::bGMusic)
        .field("vehicleCam", &OpenWorldManager::vehicleCam)
        .field("player", &OpenWorldManager::player)
        .field("instructionPanel", &OpenWorldManager::instructionPanel)
        .field("mainCam", &OpenWorldManager::mainCam)
        .field("window", &OpenWorldManager::window)
        .field("players", &OpenWorldManager::players)
        .field("selectedPlayer", &OpenWorldManager::selectedPlayer)
        .field("selectedMode", &OpenWorldManager::selectedMode)
        .field("selectedLevel", &OpenWorldManager::selectedLevel)
        .field("mode", &OpenWorldManager::mode)
        .field("openWorldLevelInFo", &OpenWorldManager::openWorldLevelInFo)
        .field("isSkip", &OpenWorldManager::isSkip)
        .field("skipObject", &OpenWorldManager::skipObject)
        .field("text", &OpenWorldManager::text)
        .field("trafficManager", &OpenWorldManager::trafficManager)
        .field("trafficSpawn", &OpenWorldManager::trafficSpawn)
        .operation("Skip", &OpenWorldManager::Skip)
        .operation("EngineStartButton", &OpenWorldManager::EngineStartButton)
        .operation("GateAnimation", &OpenWorldManager::GateAnimation);
}

bool OpenWorldManager::registerInstance() { return registerAs(instance); }

void OpenWorldManager::openingStaged() { bl::activate(window); }
void OpenWorldManager::openingHandsOver() { bl::deactivate(window); }

// Here skipObject is a single handle used for every level, not a list indexed by level as in the
// other modes, so hideForLevel does not apply.
void OpenWorldManager::skipObjects() {
    if (!skipObject) {
        log().warning("skip object not found!");
        return;
    }
    bl::deactivate(skipObject);
    // openingHandsOver does not run after a skip, so the overlay is taken down here as well.
    bl::deactivate(window);
}

// The city manager activates the same two objects in openingStaged; here they come on only after
// the engine-start sequence has the engine running.
void OpenWorldManager::engineStarted() {
    bl::activate(trafficManager);
    bl::activate(trafficSpawn);
}

}  // namespace busline
