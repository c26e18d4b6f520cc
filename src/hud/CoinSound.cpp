/*
 * Turns growth of the stored balance into sound by comparing it with the frame before. The first
 * frame only records the balance, so money saved earlier stays silent.
 */
#include "hud/CoinSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyStore.h"
#include "state/Keys.h"

namespace busline {

void CoinSound::describe(bl::Table<CoinSound>& t) {
    t.field("coinSound", &CoinSound::coinSound)
        .field("rewardSound", &CoinSound::rewardSound)
        .field("rewardAmount", &CoinSound::rewardAmount);
}

int CoinSound::balance() const { return engine().store().readInt(Keys::TotalCash, 0); }

void CoinSound::onFirstFrame() { m_balance = balance(); }

void CoinSound::onFrame() {
    const int now = balance();
    const int gain = now - m_balance;
    // Updated before the early return so that spending lowers the mark too: after 500 to 300, a
    // rise to 400 is a gain of 100.
    m_balance = now;
    if (gain <= 0) return;
    bl::Handle<bl::AudioSource> sound =
        gain >= rewardAmount && rewardSound ? rewardSound : coinSound;
    if (bl::AudioSource* s = sound.get()) s->PlayOneShot();
}

}  // namespace busline
