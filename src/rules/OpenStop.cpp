/*
 * Runs one visit from the bus's entry to the stop's reopening. Entry sets isProcessing, closes the
 * collider and parks the bus, then starts the scene and, on some visits, the ad beside it. Only
 * the scene sequence gives the bus back, pays and clears isProcessing.
 */
#include "rules/OpenStop.h"

#include "modes/OpenWorldManager.h"
#include "platform/core/Activation.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "rules/BusHandOff.h"
#include "services/AdsManager.h"
#include "state/SaveRules.h"
#include "state/SceneVocabulary.h"

namespace busline {

int OpenStop::_globalTriggerCount = 0;

void OpenStop::describe(bl::Table<OpenStop>& t) {
    t.field("cutScene", &OpenStop::cutScene)
        .field("positionPlayer", &OpenStop::positionPlayer)
        .field("sceneTime", &OpenStop::sceneTime, &OpenStop::setSceneTime)
        .field("adLoad", &OpenStop::adLoad)
        .field("isProcessing", &OpenStop::isProcessing);
}

std::string OpenStop::setSceneTime(float seconds) {
    // The negated test also turns away NaN, which `seconds < 0` would let through.
    if (!(seconds >= 0)) return "a stop's cut-scene cannot play for a negative time";
    sceneTime = seconds;
    return {};
}

void OpenStop::onTriggerEntered(bl::Object& other) {
    if (isProcessing || !other.compareTag(SceneVocabulary::PlayerTag)) return;
    isProcessing = true;
    ++_globalTriggerCount;
    setColliderEnabled(false);
    BusHandOff::takeOver(&other, heldDrag);
    if (bl::Object* spot = positionPlayer.get()) {
        other.setPosition(spot->position());
        other.setRotation(spot->rotation());
    }
    // Odd counts get the ad: the first, third and fifth visits, whichever stops they were at.
    if (_globalTriggerCount % 2 == 1) start(HandleAd());
    start(HandleScene());
}

bl::Sequence OpenStop::HandleAd() {
    bl::activate(adLoad);
    co_await bl::seconds(noticeSeconds);
    bl::deactivate(adLoad);
    InterAd();
}

void OpenStop::InterAd() { AdsManager::ask(&AdsManager::ShowInterstitial); }

bl::Sequence OpenStop::HandleScene() {
    if (OpenWorldManager* world = OpenWorldManager::instance.get()) bl::activate(world->window);
    bl::activate(cutScene);
    co_await bl::seconds(sceneTime);

    bl::deactivate(cutScene);
    // Fetched again, since the manager may have gone during the wait.
    OpenWorldManager* world = OpenWorldManager::instance.get();
    if (world) bl::deactivate(world->window);
    // The bus handed back is the manager's own; without a manager only the controls return.
    BusHandOff::handBack(world ? world->player.get() : nullptr);
    SaveRules::addCoins(engine().store(), visitCoins);
    // The cooldown follows the scene, so a 10 second scene keeps the stop closed for 70 seconds.
    co_await bl::seconds(cooldownSeconds);

    setColliderEnabled(true);
    isProcessing = false;
}

void OpenStop::setColliderEnabled(bool enabled) {
    if (auto* collider = object().get<bl::BoxCollider>()) collider->setEnabled(enabled);
}

}  // namespace busline
