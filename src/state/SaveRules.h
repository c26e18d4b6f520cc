#pragma once

#include <optional>

#include "state/Modes.h"

namespace bl {
class KeyStore;
}

namespace busline {

// The arithmetic of the saved keys, in one place for every screen and level that updates them.
class SaveRules {
public:
    SaveRules() = delete;

    static constexpr int completionCoins = 1200;
    static constexpr int openWorldStopCoins = 3500;
    static constexpr int coinVideoCoins = 1000;

    // Adds (or, negative, takes) coins: a read-modify-write of the stored balance, held within
    // the limits of a 32-bit number.
    static int addCoins(bl::KeyStore& store, int delta);
    static int coins(const bl::KeyStore& store);
    // A purchase is allowed when the price is not above the balance.
    static bool canAfford(int balance, int price) { return price <= balance; }

    // The progress key of a mode, or null for the open world, which has none.
    static const char* progressKey(Modes mode);
    // Progress after completing `level`: one more when the level was the highest unlocked one.
    static int progressAfterCompletion(int progress, int level) {
        return progress == level ? progress + 1 : progress;
    }
    // Progress after a video unlock: one more, but never past the last level button.
    static int progressAfterVideoUnlock(int progress, int buttonCount) {
        return progress + 1 < buttonCount ? progress + 1 : progress;
    }
    static bool levelPlayable(int buttonIndex, int progress) { return buttonIndex <= progress; }

    // One press of the in-level control-scheme button: the scheme to select and the value to
    // store, or nothing for a stored value outside the cycle.
    enum class Scheme { TouchButtons = 0, Tilt = 1, SteeringWheel = 2 };
    struct ControlsStep {
        Scheme select;
        int store;
    };
    static std::optional<ControlsStep> nextControls(int stored);

    // Stores the city completion count and raises every milestone it has reached, each only
    // tested once the one before it holds; then makes the save durable.
    static void recordCompletions(bl::KeyStore& store, int completions);
};

}  // namespace busline
