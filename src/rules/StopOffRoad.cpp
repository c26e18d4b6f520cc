#include "rules/StopOffRoad.h"

#include "hud/UiManager.h"

namespace busline {

void StopOffRoad::describe(bl::Table<StopOffRoad>& t) {
    t.field("lastScene", &StopOffRoad::lastScene)
        .field("blackScreen", &StopOffRoad::blackScreen)
        .field("sceneTime", &StopOffRoad::sceneTime)
        .field("dropPosition", &StopOffRoad::dropPosition);
}

// Reaching the drop-off wins the level, so a countdown running out during the cut-scene fails
// nothing; a level that has failed already stays failed.
bool StopOffRoad::mayFire() {
    UiManager* ui = UiManager::instance.get();
    return !ui || ui->ClaimWin();
}

bl::Sequence StopOffRoad::PlayCutsceneSequence(bl::Handle<bl::VehicleController>,
                                               bl::Handle<bl::RigidBody>) {
    co_await BlackScreenThenCutScene(lastScene);
    if (UiManager* ui = UiManager::instance.get()) ui->Complete();
}

}  // namespace busline
