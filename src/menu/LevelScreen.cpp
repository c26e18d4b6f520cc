/*
 * Drives a level-selection screen from one stored progress number. The first frame makes the
 * screen's mode current and sets every button from that number; choosing a level records its
 * index, shows the loading object and reports an event. An unlock goes through the static
 * storeNextLevel, which needs no live screen, and the buttons are refreshed only when the stored
 * value changed.
 */
#include "menu/LevelScreen.h"

#include <string>

#include "platform/core/Activation.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "services/AnalyticsScript.h"
#include "state/CommonInfo.h"
#include "state/SaveRules.h"

namespace busline {

void LevelScreen::describe(bl::Table<LevelScreen>& t) {
    t.field("levelButtons", &LevelScreen::levelButtons)
        .field("loading", &LevelScreen::loading)
        .operation("UnlockNextLevel", &LevelScreen::UnlockNextLevel)
        .operation("LevelSelection", &LevelScreen::LevelSelection);
}

void LevelScreen::onFirstFrame() {
    CommonInfo::currentMode = m_keys.mode;
    UpdateLevelButtons();
}

void LevelScreen::UpdateLevelButtons() {
    bl::KeyStore& store = engine().store();
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        bl::Object* button = levelButtons[i].get();
        if (!button) continue;
        // A progress key never written reads as 0, so SaveRules decides which levels a new player
        // starts with.
        const bool locked =
            !SaveRules::levelPlayable(static_cast<int>(i), store.readInt(m_keys.progressKey, 0));
        if (auto* b = button->get<bl::Button>()) b->interactable = !locked;
        // The lock icon is optional: a button without children only has its interactable state
        // changed.
        if (!button->children().empty()) button->children().front()->setActive(locked);
    }
}

bool LevelScreen::storeNextLevel(bl::KeyStore& store, const char* progressKey, int buttonCount) {
    const int progress = store.readInt(progressKey, 0);
    const int next = SaveRules::progressAfterVideoUnlock(progress, buttonCount);
    // An unchanged value means there is no further level to open, so the write and the caller's
    // refresh are both skipped.
    if (next == progress) return false;
    store.writeInt(progressKey, next);
    return true;
}

void LevelScreen::UnlockNextLevel() {
    if (storeNextLevel(engine().store(), m_keys.progressKey, static_cast<int>(levelButtons.size())))
        UpdateLevelButtons();
}

void LevelScreen::LevelSelection(int levelIndex) {
    CommonInfo::currentLevel = levelIndex;
    bl::activate(loading);
    // The event name ends in the index counted from 0: the city prefix with index 2 gives "City
    // Mode Level No.2". Without an analytics instance the selection still goes through.
    if (AnalyticsScript* analytics = AnalyticsScript::instance.get())
        analytics->EventCall(m_keys.eventPrefix + std::to_string(levelIndex));
}

}  // namespace busline
