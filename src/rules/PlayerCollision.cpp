/*
 * Turns the parking bus's contacts into a lost or a won level. Obstacle contacts pass the tag and
 * repeated-knock checks before they count, and reaching maxHits starts GameFail; the finish
 * trigger starts GameWin. Both sequences first claim the result from UiManager and stop if the
 * claim is refused, so only one outcome is played out. They look the managers up again after
 * waiting, as a scene may have changed meanwhile.
 */
#include "rules/PlayerCollision.h"

#include "hud/UiManager.h"
#include "modes/ParkingManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Activation.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "state/SceneVocabulary.h"

namespace busline {

void PlayerCollision::describe(bl::Table<PlayerCollision>& t) {
    t.field("hitCount", &PlayerCollision::hitCount)
        .field("maxHits", &PlayerCollision::maxHits)
        .field("collisionSound", &PlayerCollision::collisionSound)
        .field("warningText", &PlayerCollision::warningText)
        .field("effect", &PlayerCollision::effect)
        .field("failTitle", &PlayerCollision::failTitle)
        .field("levelWaitTimes", &PlayerCollision::levelWaitTimes);
}

void PlayerCollision::onFirstFrame() {
    bl::AudioSource* source = object().get<bl::AudioSource>();
    // An object without an audio source gets one here, so onContact needs only the handle.
    if (!source) source = object().add<bl::AudioSource>();
    audioSource = source->handle<bl::AudioSource>();
    bl::deactivate(warningText);
}

void PlayerCollision::onContact(bl::Object& other) {
    if (!other.compareTag(SceneVocabulary::ObstacleTag)) return;
    // A repeated touch ends here, before the count, the name, the warning and the sound.
    if (sameKnock(other)) return;
    ++hitCount;
    m_lastHit = other.name();
    if (warningText) {
        bl::activate(warningText);
        start(HideWarningText(warningSeconds));
    }
    if (bl::AudioSource* source = audioSource.get(); source && !collisionSound.empty())
        source->playShot(collisionSound);
    // No latch: every touch at or past the limit starts the failure again, and the first one
    // to hide the bus ends the others with it.
    if (hitCount >= maxHits) start(GameFail());
}

bool PlayerCollision::sameKnock(bl::Object& other) {
    const double now = clock().gameTime;
    // Entries whose obstacle is gone, or whose last touch is at least 0.5 seconds old, go first.
    // What remains belongs to a knock still going on, so a match below needs no time check.
    std::erase_if(m_touches,
                  [now](const Touch& t) { return !t.obstacle || now - t.at >= sameKnockSeconds; });
    const bl::ObjectHandle obstacle = &other;
    for (Touch& t : m_touches) {
        if (t.obstacle == obstacle) {
            // Each repeat renews the time, so touches at 0, 0.4 and 0.8 seconds make one hit,
            // though the last comes more than 0.5 seconds after the first.
            t.at = now;
            return true;
        }
    }
    m_touches.push_back({obstacle, now});
    return false;
}

bl::Sequence PlayerCollision::HideWarningText(double delay) {
    co_await bl::seconds(delay);
    bl::deactivate(warningText);
}

bl::Sequence PlayerCollision::GameFail() {
    if (UiManager* ui = UiManager::instance.get()) {
        // A bus already parked in its bay has won; a late touch does not undo that.
        if (!ui->ClaimFailure()) co_return;
        if (bl::AudioSource* music = ui->Bg_Music.get()) music->Stop();
        bl::deactivate(ui->vehicleControlsCanvas);
        if (bl::Text* title = failTitle.get()) title->text = tooManyHits;
        bl::activate(ui->sadPanel);
        co_await bl::seconds(5);
        // Five seconds have passed, so the pointer from before the wait may no longer hold.
        if ((ui = UiManager::instance.get())) {
            bl::deactivate(ui->sadPanel);
            bl::activate(ui->FailPanel);
        }
        log().info("Game Over! Player hit the obstacle 3 time.");
    }
    // Hiding the bus ends the warning's own timer, so the warning goes with it.
    bl::deactivate(warningText);
    // This stays the last step, because hiding the bus ends the sequences running on it, this one
    // included.
    if (ParkingManager* parking = ParkingManager::instance.get()) bl::deactivate(parking->player);
}

void PlayerCollision::onTriggerEntered(bl::Object& other) {
    if (!other.compareTag(SceneVocabulary::FinishTag)) return;
    // The bay fires once: its collider goes off with its marker.
    if (auto* collider = other.get<bl::BoxCollider>()) collider->setEnabled(false);
    if (auto* marker = other.get<bl::MeshRenderer>()) marker->setEnabled(false);
    // Only the first child is hidden, and front() on an empty list would be undefined, hence the
    // check.
    if (!other.children().empty()) other.children().front()->setActive(false);
    log().info("Player reacehed the finish point!");
    start(GameWin());
}

bl::Sequence PlayerCollision::GameWin() {
    UiManager* ui = UiManager::instance.get();
    // A level that has already failed stays failed.
    if (ui && !ui->ClaimWin()) co_return;
    if (auto* vehicle = object().get<bl::VehicleController>()) vehicle->KillEngine();
    // With the engine off, the raised drag brings the rolling bus to rest.
    if (auto* body = object().get<bl::RigidBody>()) body->drag = 15;
    if (ui) {
        if (bl::AudioSource* music = ui->Bg_Music.get()) music->Stop();
        bl::deactivate(ui->vehicleControlsCanvas);
        bl::activate(ui->victoryPanel);
        co_await bl::seconds(3);
        if ((ui = UiManager::instance.get())) bl::deactivate(ui->victoryPanel);
    }

    ParkingManager* parking = ParkingManager::instance.get();
    // Without a parking manager the level is -1, which fails the range check below and leads
    // straight to Complete().
    const int level = parking ? parking->selectedLevel : -1;
    if (parking && level >= 0 && level < static_cast<int>(parking->parkingModeLevelInfo.size())) {
        const bl::ObjectHandle endCutScene =
            parking->parkingModeLevelInfo[static_cast<size_t>(level)].endCutScene;
        bl::activate(endCutScene);
        if (level < static_cast<int>(levelWaitTimes.size())) {
            bl::activate(effect);
            // The wait is looked up by level index: level 2 uses the third entry.
            co_await bl::seconds(levelWaitTimes[static_cast<size_t>(level)]);
        }
        bl::deactivate(endCutScene);
        bl::deactivate(effect);
    }
    // Reached with or without an end cut-scene, so a won level is completed either way.
    if ((ui = UiManager::instance.get())) ui->Complete();
}

}  // namespace busline
