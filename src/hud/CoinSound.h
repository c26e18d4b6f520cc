#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {
class AudioSource;
}

namespace busline {

// The sound of money coming in: each frame it looks at the stored coin balance, and when the
// balance has grown it plays `coinSound`, or `rewardSound` for a gain of `rewardAmount` or
// more (a level's pay, an achievement, a video's coins). Spending makes no sound.
class CoinSound : public bl::Component {
public:
    bl::Handle<bl::AudioSource> coinSound;
    bl::Handle<bl::AudioSource> rewardSound;
    int rewardAmount = 1000;

    void onFirstFrame() override;
    void onFrame() override;

    static void describe(bl::Table<CoinSound>& t);

private:
    int balance() const;
    int m_balance = 0;
};

}  // namespace busline
