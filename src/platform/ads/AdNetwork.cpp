/*
 * Finds the engine's registered ad network and gives each ad format a fixed test unit string.
 */
#include "platform/ads/AdNetwork.h"

#include "platform/core/Engine.h"

namespace bl {

AdNetwork* AdNetwork::of(Engine& engine) { return engine.system<AdNetwork>(); }

const char* AdNetwork::testUnit(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "test/banner";
        case AdFormat::Interstitial: return "test/interstitial";
        case AdFormat::RewardedVideo: return "test/rewarded";
        case AdFormat::RewardedInterstitial: return "test/rewarded-interstitial";
        case AdFormat::AppOpen: return "test/app-open";
    }
    // Reached only by a value outside the enumerators, which is then treated as a banner.
    return "test/banner";
}

const char* AdNetwork::testAppOpenFallbackUnit() { return "test/app-open-fallback"; }

}  // namespace bl
