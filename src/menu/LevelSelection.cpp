/*
 * Prepares the level list on the first frame, then on a choice keeps the index in the static Level
 * and swaps the level panel for the loading panel.
 */
#include "menu/LevelSelection.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Activation.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "state/Keys.h"

namespace busline {

int32_t LevelSelection::Level = 0;

void LevelSelection::onFirstFrame() {
    engine().setTimeScale(1);
    bl::KeyStore& store = engine().store();
    // The stored value is a mute flag, not a volume: nonzero gives 0, and zero or an unwritten key
    // gives 1.
    bl::AudioSystem::of(engine()).setListenerVolume(store.readInt(Keys::Music, 0) != 0 ? 0 : 1);
    for (size_t i = 0; i < UnLockbtn.size(); ++i) {
        // This loop only opens levels; one without the flag keeps the state its button and overlay
        // already have.
        if (store.readInt(Keys::scriptedLevelUnlocked(static_cast<int>(i)), 0) != 1) continue;
        bl::Object* button = UnLockbtn[i].get();
        if (auto* b = button ? button->get<bl::Button>() : nullptr) b->interactable = true;
        if (i < Lockbtn.size()) bl::deactivate(Lockbtn[i]);
    }
}

void LevelSelection::LevelSelect(int No) {
    Level = No;
    bl::deactivate(LevelPanel);
    bl::activate(LoadingPanel);
}

}  // namespace busline
