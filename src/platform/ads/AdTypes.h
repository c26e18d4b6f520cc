#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace bl {

// The kinds of ad an ad network serves.
enum class AdFormat { Banner, Interstitial, RewardedVideo, RewardedInterstitial, AppOpen };

// Banner anchors, in the network's order.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Banner sizes: the network's fixed ones, and an anchored adaptive banner whose height follows
// its width (0: the full screen width).
struct AdSize {
    enum Kind { Standard, MediumRectangle, Smart, AnchoredAdaptive };
    Kind kind = Standard;
    int width = 0;
    bool operator==(const AdSize&) const = default;
};

// What goes with every load: optionally one extra key and value.
struct AdRequest {
    std::string extraKey;
    std::string extraValue;
};

// One ad object of the network; 0 is none. Ids are never reused within a run.
using AdId = uint64_t;

// What a full-screen ad tells while it is on screen. Any of them may be empty.
struct FullScreenEvents {
    std::function<void()> impressionRecorded;
    std::function<void()> contentClosed;
    std::function<void(const std::string& error)> failedToShow;
};

}  // namespace bl
