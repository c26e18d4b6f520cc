#pragma once

namespace bl {
class Engine;
}

namespace busline {

// Gives the ad facade the game's six rewarded-video actions: the garage unlock, the three
// level unlocks, the coin video and the fuel refill. Each session installs them once.
void installRewardActions(bl::Engine& engine);

}  // namespace busline
