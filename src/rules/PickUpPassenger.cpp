/*
 * Runs a timed pick-up when the player enters the trigger on one of two city levels. The level is
 * mapped to an index, which HandlePickUp uses for all four scene lists and for the cut-scene's
 * length. The sequence blacks out the screen, holds the bus, moves it, plays the scene and hands
 * the bus back, looking objects up through their handles again after a wait because they may be
 * gone by then.
 */
#include "rules/PickUpPassenger.h"

#include "hud/UiManager.h"
#include "modes/GameManager.h"
#include "platform/core/Activation.h"
#include "platform/physics/BoxCollider.h"
#include "rules/BusHandOff.h"
#include "state/SceneVocabulary.h"

namespace busline {

namespace {

const bl::ObjectHandle& entry(const std::vector<bl::ObjectHandle>& list, int index) {
    // Static, because the function returns a reference that has to outlive the call. An index
    // outside a list thus gives an empty handle instead of a read past the end.
    static const bl::ObjectHandle none;
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)]
                                                               : none;
}

}  // namespace

void PickUpPassenger::describe(bl::Table<PickUpPassenger>& t) {
    t.field("finishPoint", &PickUpPassenger::finishPoint)
        .field("cutScenePickUp", &PickUpPassenger::cutScenePickUp)
        .field("idle_People", &PickUpPassenger::idle_People)
        .field("playerPosition", &PickUpPassenger::playerPosition);
}

void PickUpPassenger::onTriggerEntered(bl::Object& other) {
    if (!other.compareTag(SceneVocabulary::PlayerTag)) return;
    GameManager* city = GameManager::instance.get();
    if (!city) return;
    int index;
    switch (city->selectedLevel) {
        case 0: index = 0; break;
        case 11: index = 1; break;
        default: return;
    }
    start(HandlePickUp(other.handle(), index));
}

bl::Sequence PickUpPassenger::HandlePickUp(bl::ObjectHandle player, int index) {
    bl::deactivate(entry(finishPoint, index));
    // Goes off before the first wait, so that a bus entering again does not start a second
    // pick-up.
    if (auto* collider = object().get<bl::BoxCollider>()) collider->setEnabled(false);
    if (UiManager* ui = UiManager::instance.get()) bl::activate(ui->blackScreen);
    BusHandOff::takeOver(player.get(), 10);
    co_await bl::seconds(1);

    bl::Object* spot = entry(playerPosition, index).get();
    if (bl::Object* bus = player.get(); bus && spot) {
        // The move happens behind the black screen, a second after the bus was braked.
        bus->setPosition(spot->position());
        bus->setRotation(spot->rotation());
    }
    co_await bl::seconds(1.5);

    if (UiManager* ui = UiManager::instance.get()) bl::deactivate(ui->blackScreen);
    bl::deactivate(entry(idle_People, index));
    bl::activate(entry(cutScenePickUp, index));
    // In all the bus is held for 1 + 1.5 + 25.5 = 28 s at index 0, and for 20.5 s at index 1.
    co_await bl::seconds(cutSceneSeconds[index]);

    bl::deactivate(entry(cutScenePickUp, index));
    BusHandOff::handBack(player.get());
}

}  // namespace busline
