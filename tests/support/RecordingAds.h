/*
 * Replaces the ad requests with entries in `asked`, one per call and in call order, so a test can
 * compare the whole list with what it expects. The overrides do not call the base class.
 */
#pragma once

#include <string>
#include <vector>

#include "services/AdsManager.h"

namespace busline::testing {

// An ad facade that only writes down what it was asked for, registered as the live instance.
class RecordingAds : public AdsManager {
public:
    std::vector<std::string> asked;

    // An instance that is already set is kept, so a second object does not take over. Nothing here
    // clears the static pointer again: a test that sets it has to reset it, as FuelStopTest does
    // in TearDown().
    void onCreate() override {
        if (!instance) instance = handle<AdsManager>();
    }

    void HideAllBanners() override { asked.push_back("HideAllBanners"); }
    void ShowAdaptiveBannerTop() override { asked.push_back("ShowAdaptiveBannerTop"); }
    void ShowRectangleBannerBottomLeft() override {
        asked.push_back("ShowRectangleBannerBottomLeft");
    }
    void HideBottomLeftBanner() override { asked.push_back("HideBottomLeftBanner"); }
    void ShowInterstitial() override { asked.push_back("ShowInterstitial"); }
    void ShowRewardedVideoAd() override { asked.push_back("ShowRewardedVideoAd"); }
    void ShowRewardedVideoAd2() override { asked.push_back("ShowRewardedVideoAd2"); }
    void ShowRewardedVideoAd3() override { asked.push_back("ShowRewardedVideoAd3"); }
    void ShowRewardedVideoAd4() override { asked.push_back("ShowRewardedVideoAd4"); }
    void ShowRewardedVideoOffRoad() override { asked.push_back("ShowRewardedVideoOffRoad"); }
    void ShowRewardedVideoAdFuel() override { asked.push_back("ShowRewardedVideoAdFuel"); }
};

}  // namespace busline::testing
