#include "rules/Fail.h"

#include "hud/UiManager.h"
#include "modes/GameManagerOffRoad.h"
#include "platform/core/Activation.h"
#include "state/SceneVocabulary.h"

namespace busline {

void Fail::onTriggerEntered(bl::Object& other) {
    if (!other.compareTag(SceneVocabulary::PlayerTag)) return;
    UiManager* ui = UiManager::instance.get();
    // A bus already held at its drop-off has won; nothing it touches later fails the level.
    if (ui && !ui->ClaimFailure()) return;
    bl::activate(failPanel);
    if (GameManagerOffRoad* offRoad = GameManagerOffRoad::instance.get())
        bl::deactivate(offRoad->player);
    if (ui) bl::deactivate(ui->vehicleControlsCanvas);
    bl::deactivate(timeManager);
}

}  // namespace busline
