/*
 * Fits the shared mode flow to the off-road levels through settings alone, plus the per-level skip
 * list and opening times in the header. It overrides none of the hooks around the opening or the
 * engine start, so those steps run with the base class's empty versions.
 */
#include "modes/GameManagerOffRoad.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace busline {

bl::Handle<GameManagerOffRoad> GameManagerOffRoad::instance;

// The initializers have to keep the order in which ModeSetup declares its members. One left out
// would become false or, for handOver, EngineStartButton. The base class copies this setup, and
// levelMode() answers from its mode rather than from the bound fields `mode` and `selectedMode`.
GameManagerOffRoad::GameManagerOffRoad()
    : ModeManager({.mode = Modes::OffRoad,
                   .environment = "Terrain",
                   .missingEnvironment = "Environment prefab 'Terrain' not found in Resources!",
                   .listenerVolumeAtCreation = false,
                   .hideBannersAtCreation = false,
                   .topBannerAtOpening = true,
                   .interstitialOnSkip = true,
                   .hideBlackScreenAfterOpening = true,
                   .handOver = HandOver::InstructionPanel}) {}

// The traffic handles inherited from ModeManager are not bound here, so the table gives a scene no
// way to fill them.
void GameManagerOffRoad::describe(bl::Table<GameManagerOffRoad>& t) {
    t.field("isTesting", &GameManagerOffRoad::isTesting)
        .field("levelIndex", &GameManagerOffRoad::levelIndex)
        .field("playerIndex", &GameManagerOffRoad::playerIndex)
        .field("bgMusic", &GameManagerOffRoad::bgMusic)
        .field("player", &GameManagerOffRoad::player)
        .field("vehicleCam", &GameManagerOffRoad::vehicleCam)
        .field("players", &GameManagerOffRoad::players)
        .field("mainCam", &GameManagerOffRoad::mainCam)
        .field("selectedPlayer", &GameManagerOffRoad::selectedPlayer)
        .field("selectedMode", &GameManagerOffRoad::selectedMode)
        .field("selectedLevel", &GameManagerOffRoad::selectedLevel)
        .field("mode", &GameManagerOffRoad::mode)
        .field("isSkip", &GameManagerOffRoad::isSkip)
        .field("showObjects", &GameManagerOffRoad::showObjects)
        .field("skipObject", &GameManagerOffRoad::skipObject)
        .field("instructionLayer", &GameManagerOffRoad::instructionLayer)
        .field("textOrder", &GameManagerOffRoad::textOrder)
        .field("offRoadLevelInfo", &GameManagerOffRoad::offRoadLevelInfo)
        .operation("Skip", &GameManagerOffRoad::Skip)
        .operation("EngineStart", &GameManagerOffRoad::EngineStart)
        .operation("GateAnimation", &GameManagerOffRoad::GateAnimation);
}

bool GameManagerOffRoad::registerInstance() { return registerAs(instance); }

}  // namespace busline
