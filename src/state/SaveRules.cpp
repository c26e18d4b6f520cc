/*
 * Applies the save rules that read or write the key store, plus the lookups for progress keys and
 * control schemes. Callers pass the store in, and nothing is cached here, so each balance is read
 * fresh.
 */
#include "state/SaveRules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/store/KeyStore.h"
#include "state/Keys.h"

namespace busline {

int SaveRules::coins(const bl::KeyStore& store) { return store.readInt(Keys::TotalCash, 0); }

int SaveRules::addCoins(bl::KeyStore& store, int delta) {
    // The balance is a 32-bit number: it stops at its limits instead of wrapping around.
    const int64_t sum = int64_t{coins(store)} + delta;
    // Clamping comes before the narrowing cast: 2147483000 plus 1000 is stored as 2147483647.
    const int balance = static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    store.writeInt(Keys::TotalCash, balance);
    return balance;
}

const char* SaveRules::progressKey(Modes mode) {
    switch (mode) {
        case Modes::CityMode: return Keys::CityProgress;
        case Modes::ParkingMode: return Keys::ParkingProgress;
        case Modes::OffRoad: return Keys::OffRoadProgress;
        case Modes::OpenWorld: return nullptr;
    }
    // Reached only by a value cast from outside the four modes.
    return nullptr;
}

std::optional<SaveRules::ControlsStep> SaveRules::nextControls(int stored) {
    // Stored values cycle 0, 1, 2 and back to 0.
    switch (stored) {
        case 0: return ControlsStep{Scheme::SteeringWheel, 1};
        case 1: return ControlsStep{Scheme::Tilt, 2};
        case 2: return ControlsStep{Scheme::TouchButtons, 0};
        default: return std::nullopt;
    }
}

void SaveRules::recordCompletions(bl::KeyStore& store, int completions) {
    store.writeInt(Keys::LevelsCompleted, completions);
    for (const auto& m : Keys::milestones) {
        // With 6 completions the keys for 1, 3 and 5 are raised and the loop stops at 7. Keys
        // raised earlier are not cleared by a lower count.
        if (completions < m.completionsNeeded) break;
        store.writeInt(m.key, 1);
    }
    store.flush();
}

}  // namespace busline
