#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace bl {

class Engine;

// The daily reward calendar as the game asks it: its prizes, whether today's can be claimed,
// the claim, and a notification raised once per successful claim with the claimed day
// (counted from 1). The calendar keeps its own saved state.
class RewardCalendar : public EngineSystem {
public:
    struct Reward {
        std::string unit;  // "Coins"
        int amount = 0;
    };
    using ClaimListener = std::function<void(int day)>;
    using ListenerId = uint64_t;

    static RewardCalendar* of(Engine& engine);

    virtual const std::vector<Reward>& rewards() const = 0;
    // The day today's claim pays (from 1), or 0 when today's prize has been claimed.
    virtual int claimableDay() const = 0;
    // The day claimed most recently, 0 before the first claim.
    virtual int lastClaimedDay() const = 0;
    // Claims today's prize; false (and no notification) when there is none to claim.
    virtual bool claim() = 0;

    virtual ListenerId addClaimListener(ClaimListener listener) = 0;
    virtual void removeClaimListener(ListenerId id) = 0;
};

}  // namespace bl
