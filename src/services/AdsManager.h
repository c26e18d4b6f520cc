#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace busline {

// The ad facade as the levels and menus call it. Callers test `instance` before every call:
// without a facade in the game, each ad request is skipped and the rest goes on.
class AdsManager : public bl::Component {
public:
    static bl::Handle<AdsManager> instance;

    // Makes one request of the facade when there is one; without it the request is skipped.
    static void ask(void (AdsManager::*request)()) {
        if (AdsManager* ads = instance.get()) (ads->*request)();
    }

    virtual void HideAllBanners() = 0;
    virtual void ShowAdaptiveBannerTop() = 0;
    virtual void ShowRectangleBannerBottomLeft() = 0;
    virtual void HideBottomLeftBanner() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardedVideoAd2() = 0;
    virtual void ShowRewardedVideoAd3() = 0;
    virtual void ShowRewardedVideoAd4() = 0;
    virtual void ShowRewardedVideoOffRoad() = 0;
    // Its reward refuels the bus through the fuel system.
    virtual void ShowRewardedVideoAdFuel() = 0;
};

}  // namespace busline
