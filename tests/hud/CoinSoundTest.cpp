/*
 * Writes a series of balances to the engine's store, runs one frame after each, and compares the
 * running play counts of two audio sources attached under the HUD object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "hud/CoinSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/KeyStore.h"
#include "startup/GameClasses.h"
#include "state/Keys.h"

namespace busline {
namespace {

// Coins coming in chime, a big gain plays the reward instead, and spending is silent; the
// balance the scene starts with is no gain.
TEST(CoinSoundTest, GainsChimeBigGainsRewardAndSpendingIsSilent) {
    struct Step {
        int balance;
        int coins;
        int rewards;
    };
    // The counts are totals so far, not plays per step. From 0, 500 chimes; up 1200 to 1700 adds a
    // reward and no chime; down to 200 adds nothing; up 250 to 450 chimes again; 450 unchanged
    // adds nothing.
    const Step steps[] = {{500, 1, 0}, {1700, 1, 1}, {200, 1, 1}, {450, 2, 1}, {450, 2, 1}};
    bl::Engine engine;
    bl::Registry& registry = engine.addSystem(std::make_unique<bl::Registry>());
    registerGameClasses(registry);
    engine.store().writeInt(Keys::TotalCash, 3000);
    bl::Object* hud = engine.activeScene().create("HUD");
    auto* coin = bl::Registry::attach<bl::AudioSource>(*engine.activeScene().create("Coin", hud));
    auto* reward =
        bl::Registry::attach<bl::AudioSource>(*engine.activeScene().create("Reward", hud));
    auto* sound = bl::Registry::attach<CoinSound>(*hud);
    sound->coinSound = coin;
    sound->rewardSound = reward;
    engine.runFrame(0.1);
    // Dropping from 3000 to 0 gives the steps their base, so the first one is a gain of 500.
    engine.store().writeInt(Keys::TotalCash, 0);
    engine.runFrame(0.1);
    EXPECT_EQ(coin->playCount() + reward->playCount(), 0);
    for (const Step& step : steps) {
        engine.store().writeInt(Keys::TotalCash, step.balance);
        engine.runFrame(0.1);
        EXPECT_EQ(coin->playCount(), step.coins) << "at " << step.balance;
        EXPECT_EQ(reward->playCount(), step.rewards) << "at " << step.balance;
    }
}

}  // namespace
}  // namespace busline
