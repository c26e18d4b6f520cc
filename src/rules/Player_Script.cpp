/*
 * Reacts to the triggers the city bus drives through: arrows are destroyed, locks have two
 * opposite animator booleans swapped on entry and exit, and a finish object ends the level. For
 * the finish, reachFinish disarms the trigger and places the bus, then LastStop claims the win and
 * runs the blackout, the cut-scene and the victory panel before reporting completion. Managers are
 * fetched again after each wait, because they may be gone by then.
 */
#include "rules/Player_Script.h"

#include "hud/UiManager.h"
#include "modes/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Activation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "rules/BusHandOff.h"
#include "state/SceneVocabulary.h"

namespace busline {

void Player_Script::describe(bl::Table<Player_Script>& t) {
    t.field("player_Position", &Player_Script::player_Position);
}

void Player_Script::onTriggerEntered(bl::Object& other) {
    if (other.compareTag(SceneVocabulary::ArrowTag)) {
        other.destroy();
    } else if (other.compareTag(SceneVocabulary::LockTag)) {
        if (auto* animator = other.get<bl::Animator>()) {
            animator->setBool(SceneVocabulary::LockDown, true);
            animator->setBool(SceneVocabulary::LockUp, false);
        }
    } else if (other.compareTag(SceneVocabulary::FinishTag)) {
        reachFinish(other);
    }
}

// Only locks have something to undo on the way out.
void Player_Script::onTriggerLeft(bl::Object& other) {
    if (!other.compareTag(SceneVocabulary::LockTag)) return;
    if (auto* animator = other.get<bl::Animator>()) {
        animator->setBool(SceneVocabulary::LockUp, true);
        animator->setBool(SceneVocabulary::LockDown, false);
    }
}

void Player_Script::reachFinish(bl::Object& finish) {
    // The last stop fires once: its collider goes off with its marker.
    if (auto* collider = finish.get<bl::BoxCollider>()) collider->setEnabled(false);
    if (auto* marker = finish.get<bl::MeshRenderer>()) marker->setEnabled(false);
    if (!finish.children().empty()) finish.children().front()->setActive(false);
    // Without a city manager, or a spot for this level, the bus stays where it is and the
    // last-stop sequence starts all the same.
    if (GameManager* city = GameManager::instance.get()) {
        const int level = city->selectedLevel;
        if (level >= 0 && level < static_cast<int>(player_Position.size())) {
            if (bl::Object* spot = player_Position[static_cast<size_t>(level)].get()) {
                object().setPosition(spot->position());
                object().setRotation(spot->rotation());
            }
        }
    }
    start(LastStop());
}

bl::Sequence Player_Script::LastStop() {
    UiManager* ui = UiManager::instance.get();
    // A level that has already failed stays failed.
    if (ui && !ui->ClaimWin()) co_return;
    // Nothing in this sequence hands the bus back: the engine stays off and the drag at 15 through
    // to Complete.
    BusHandOff::takeOver(&object(), 15);
    if (ui) bl::activate(ui->blackAnimation);
    co_await bl::seconds(5);

    if ((ui = UiManager::instance.get())) bl::deactivate(ui->blackAnimation);
    bl::ObjectHandle endCutScene;
    // Stays -1 if there is no city manager, which makes the range check before the wait fail.
    int level = -1;
    if (GameManager* city = GameManager::instance.get()) {
        level = city->selectedLevel;
        if (level >= 0 && level < static_cast<int>(city->cityModeLevelInfo.size())) {
            endCutScene = city->cityModeLevelInfo[static_cast<size_t>(level)].endCutScene;
        }
    }
    bl::activate(endCutScene);
    // The bound matches the twelve entries of levelWaitTimes; a level outside it skips this wait.
    // For level 0 the whole ending takes 5 + 9 + 5 = 19 s.
    if (level >= 0 && level < 12) co_await bl::seconds(levelWaitTimes[level]);

    bl::deactivate(endCutScene);
    if ((ui = UiManager::instance.get())) bl::activate(ui->victoryPanel);
    co_await bl::seconds(5);

    if ((ui = UiManager::instance.get())) {
        bl::deactivate(ui->victoryPanel);
        ui->Complete();
    }
}

}  // namespace busline
