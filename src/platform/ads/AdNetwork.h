#pragma once

#include <functional>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/EngineSystem.h"

namespace bl {

class Engine;

// The advertising network as the game asks it: start it, make banner views and load, show,
// hide and destroy them, load full-screen ads and show them. Every notification arrives on the
// main thread, at the start of a frame, never inside the call that asked for it.
class AdNetwork : public EngineSystem {
public:
    using Done = std::function<void()>;
    // A banner's load: true when it loaded, false when it failed.
    using BannerLoaded = std::function<void(bool loaded)>;
    // A full-screen load: the ad, or 0 and why not.
    using Loaded = std::function<void(AdId ad, const std::string& error)>;

    // The network registered with the engine, or null when the game runs without one.
    static AdNetwork* of(Engine& engine);
    // The network's published test unit of a format; app-open ads have a second one that
    // stands in for a missing identifier.
    static const char* testUnit(AdFormat format);
    static const char* testAppOpenFallbackUnit();

    virtual void initialize(Done done) = 0;

    virtual AdId createBanner(const std::string& unit, AdSize size, AdPosition position) = 0;
    // Shown by the network as soon as it loads.
    virtual void loadBanner(AdId banner, const AdRequest& request, BannerLoaded result) = 0;
    virtual void showBanner(AdId banner) = 0;
    virtual void hideBanner(AdId banner) = 0;

    virtual void load(AdFormat format, const std::string& unit, const AdRequest& request,
                      Loaded result) = 0;
    virtual bool canShow(AdId ad) const = 0;
    // The events of a loaded full-screen ad, replacing earlier ones.
    virtual void listen(AdId ad, FullScreenEvents events) = 0;
    // Shows a full-screen ad; `rewardEarned` (rewarded formats) runs once the ad has been
    // watched to its end.
    virtual void show(AdId ad, std::function<void()> rewardEarned = {}) = 0;

    // Any ad object; its pending notifications are dropped.
    virtual void destroy(AdId ad) = 0;
};

}  // namespace bl
