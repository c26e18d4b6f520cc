/*
 * Controls five reward buttons and pays each reward out. Enabling the panel sets every button from
 * the stored milestone and claimed flags, the first frame attaches a click listener per row that
 * leads to ClaimReward, and destruction takes the listeners off. The row index ties together a
 * button, its milestone key, its reward and its listener id, so the tables in Keys must keep the
 * order of the buttons.
 */
#include "menu/Achievement.h"

#include "menu/Main_Menu.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyStore.h"
#include "state/Keys.h"
#include "state/SaveRules.h"

namespace busline {

const bl::Handle<bl::Button>& Achievement::button(int row) const {
    // Precondition: row is 0 to 4, the range each loop here runs over.
    const bl::Handle<bl::Button>* rows[5] = {&claim, &claim2, &claim3, &claim4, &claim5};
    return *rows[row];
}

void Achievement::onEnabled() { CheckAchievements(); }

void Achievement::onFirstFrame() {
    for (int row = 0; row < 5; ++row) {
        bl::Button* b = button(row).get();
        if (!b) continue;
        // The listener captures a handle instead of this and resolves it on each click, so a click
        // after the component is gone does nothing.
        bl::Handle<Achievement> self = handle<Achievement>();
        m_listeners[row] = b->addListener([self, row] {
            if (Achievement* a = self.get()) {
                a->ClaimReward(Keys::rewards[row].coins, Keys::rewards[row].claimedKey,
                               a->button(row));
            }
        });
    }
}

void Achievement::onDestroyed() {
    for (int row = 0; row < 5; ++row) {
        if (bl::Button* b = button(row).get()) b->removeListener(m_listeners[row]);
    }
}

void Achievement::CheckAchievements() {
    const bl::KeyStore& store = engine().store();
    for (int row = 0; row < 5; ++row) {
        bl::Button* b = button(row).get();
        if (!b) continue;
        // An unwritten key reads as 0: milestone 1 with claimed 0 opens the button, while claimed
        // 1 or milestone 0 shuts it.
        b->interactable = store.readInt(Keys::milestones[row].key, 0) == 1 &&
                          store.readInt(Keys::rewards[row].claimedKey, 0) != 1;
    }
}

void Achievement::ClaimReward(int coins, const std::string& claimKey,
                              const bl::Handle<bl::Button>& claimButton) {
    bl::KeyStore& store = engine().store();
    SaveRules::addCoins(store, coins);
    // This flag keeps the button shut at the next CheckAchievements; without it the same coins
    // could be claimed again.
    store.writeInt(claimKey, 1);
    if (bl::Button* b = claimButton.get()) b->interactable = false;
    if (Main_Menu* menu = Main_Menu::instance.get()) menu->AssignCoins();
}

}  // namespace busline
