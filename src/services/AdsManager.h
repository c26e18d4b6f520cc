#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {
class AdNetwork;
}

namespace busline {

// The game's one ad facade: banners at fixed places, five preloaded interstitials, rewarded
// videos whose rewards run game actions, a rewarded interstitial and the app-open ad on return
// from the background. It lives in the start-up scene and survives every load. Callers test
// `instance` before every call: without a facade each ad request is skipped and the rest goes
// on. On a low-memory device (when `StopShowingAdsOnLowEndDevices` is on), and in a run whose
// consent step did not start the ads, it requests and shows nothing.
class AdsManager : public bl::Component {
public:
    static bl::Handle<AdsManager> instance;

    // Makes one request of the facade when there is one; without it the request is skipped.
    static void ask(void (AdsManager::*request)()) {
        if (AdsManager* ads = instance.get()) (ads->*request)();
    }

    // The game's actions behind the six rewarded videos. The levels and menus they reach sit
    // above the services, so the game installs them (see installRewardActions).
    enum class Reward {
        GiveReward,
        UnlockLevelCity,
        CoinAdd,
        UnlockLevelPark,
        FuelRefill,
        UnlockLevelOffRoad
    };
    using RewardAction = std::function<void(bl::Engine&)>;
    static void setRewardAction(bl::Engine& engine, Reward reward, RewardAction action);

    // The 26 banner slots, in this order; each has a `Loaded` and a `Showing` flag below.
    enum BannerSlot {
        bannerViewTop,
        bannerViewBottom,
        bannerViewTopLeft,
        bannerViewTopRight,
        bannerViewBottomLeft,
        bannerViewBottomRight,
        bannerViewCenter,
        bannerViewRectangleTop,
        bannerViewRectangleBottom,
        bannerViewRectangleTopLeft,
        bannerViewRectangleTopRight,
        bannerViewRectangleBottomLeft,
        bannerViewRectangleBottomRight,
        bannerViewRectangleCenter,
        bannerViewFullAdaptiveCentre,
        bannerViewFullAdaptiveTop,
        bannerViewFullAdaptiveBottom,
        bannerViewCustomWidthAdaptiveCentre,
        bannerViewCustomWidthAdaptiveTop,
        bannerViewCustomWidthAdaptiveTopLeft,
        bannerViewCustomWidthAdaptiveTopRight,
        bannerViewCustomWidthAdaptiveBottom,
        bannerViewCustomWidthAdaptiveBottomLeft,
        bannerViewCustomWidthAdaptiveBottomRight,
        bannerViewSmartTop,
        bannerViewSmartBottom,
        kBannerSlots
    };
    std::array<bl::AdId, kBannerSlots> bannerViews{};

    // `Loaded`: the slot's banner has loaded; `Showing`: the game wants it on screen.
    bool bannerViewTopLoaded = false, bannerViewBottomLoaded = false,
         bannerViewTopLeftLoaded = false, bannerViewTopRightLoaded = false,
         bannerViewBottomLeftLoaded = false, bannerViewBottomRightLoaded = false,
         bannerViewCenterLoaded = false, bannerViewRectangleTopLoaded = false,
         bannerViewRectangleBottomLoaded = false, bannerViewRectangleTopLeftLoaded = false,
         bannerViewRectangleTopRightLoaded = false, bannerViewRectangleBottomLeftLoaded = false,
         bannerViewRectangleBottomRightLoaded = false, bannerViewRectangleCenterLoaded = false,
         bannerViewFullAdaptiveCentreLoaded = false, bannerViewFullAdaptiveTopLoaded = false,
         bannerViewFullAdaptiveBottomLoaded = false,
         bannerViewCustomWidthAdaptiveCentreLoaded = false,
         bannerViewCustomWidthAdaptiveTopLoaded = false,
         bannerViewCustomWidthAdaptiveTopLeftLoaded = false,
         bannerViewCustomWidthAdaptiveTopRightLoaded = false,
         bannerViewCustomWidthAdaptiveBottomLoaded = false,
         bannerViewCustomWidthAdaptiveBottomLeftLoaded = false,
         bannerViewCustomWidthAdaptiveBottomRightLoaded = false, bannerViewSmartTopLoaded = false,
         bannerViewSmartBottomLoaded = false;
    bool bannerViewTopShowing = false, bannerViewBottomShowing = false,
         bannerViewTopLeftShowing = false, bannerViewTopRightShowing = false,
         bannerViewBottomLeftShowing = false, bannerViewBottomRightShowing = false,
         bannerViewCenterShowing = false, bannerViewRectangleTopShowing = false,
         bannerViewRectangleBottomShowing = false, bannerViewRectangleTopLeftShowing = false,
         bannerViewRectangleTopRightShowing = false, bannerViewRectangleBottomLeftShowing = false,
         bannerViewRectangleBottomRightShowing = false, bannerViewRectangleCenterShowing = false,
         bannerViewFullAdaptiveCentreShowing = false, bannerViewFullAdaptiveTopShowing = false,
         bannerViewFullAdaptiveBottomShowing = false,
         bannerViewCustomWidthAdaptiveCentreShowing = false,
         bannerViewCustomWidthAdaptiveTopShowing = false,
         bannerViewCustomWidthAdaptiveTopLeftShowing = false,
         bannerViewCustomWidthAdaptiveTopRightShowing = false,
         bannerViewCustomWidthAdaptiveBottomShowing = false,
         bannerViewCustomWidthAdaptiveBottomLeftShowing = false,
         bannerViewCustomWidthAdaptiveBottomRightShowing = false, bannerViewSmartTopShowing = false,
         bannerViewSmartBottomShowing = false;

    std::array<bl::AdId, 5> interstitialAd{};  // interstitialAd0 to interstitialAd4
    bl::AdId rewardedInterstitialAD = 0;
    bl::AdId videoAD = 0;
    bl::AdId thisAppOpenAd = 0;

    bool showAppOpenAd = false;
    bool StopShowingAdsOnLowEndDevices = false;
    std::vector<std::string> bannerIds;
    std::vector<std::string> interstitialIds;  // entry k feeds interstitial slot k
    std::string rewardedInterstitialID;
    std::string rewardedVideoID;
    std::string appOpenAdID;
    bool ShowTestAds = false;
    int minRamSize = 2048;  // MB

    bool isAdAlreadyShowing = false;
    float deviceRam = 0;  // MB
    bool wentToBackground = false;
    int bannerInc = 0;
    bool isShowingAppOpenAd = false;

    // Registers the facade (or removes a duplicate), reads the device's memory and keeps the
    // facade across scene loads.
    void onCreate() override;
    void onApplicationPaused(bool paused) override;

    void InitializeAds();

    // Banners (each show operation owns one slot).
    void ShowBannerTop();
    void ShowBannerBottom();
    void ShowBannerTopLeft();
    void ShowBannerTopRight();
    void ShowBannerBottomLeft();
    void ShowBannerBottomRight();
    void ShowBannerCenter();
    void ShowRectangleBannerTop();
    void ShowRectangleBannerBottom();
    void ShowRectangleBannerTopLeft();
    void ShowRectangleBannerTopRight();
    virtual void ShowRectangleBannerBottomLeft();
    void ShowRectangleBannerBottomRight();
    void ShowRectangleBannerCenter();
    virtual void ShowAdaptiveBannerTop();
    void ShowAdaptiveBannerBottom();
    void ShowAdaptiveBannerCenter();
    void ShowAdaptiveBannerTopCustomWidth();
    void ShowAdaptiveBannerTopLeftCustomWidth();
    void ShowAdaptiveBannerTopRightCustomWidth();
    void ShowAdaptiveBannerBottomCustomWidth();
    void ShowAdaptiveBannerBottomLeftCustomWidth();
    void ShowAdaptiveBannerBottomRightCustomWidth();
    void ShowSmartBannerTop();
    void ShowSmartBannerBottom();
    bl::AdId ShowBanner(bl::AdId old, bl::AdSize size, bl::AdPosition position);
    bl::AdId ShowCollapsibleBanner(bl::AdId old, bl::AdSize size, bl::AdPosition position);
    void HideTopBanner();
    void HideBottomBanner();
    virtual void HideBottomLeftBanner();
    void HideBottomRightBanner();
    void HideCenterBanner();
    void HideTopLeftBanner();
    void HideTopRightBanner();
    virtual void HideAllBanners();
    void HideBanner(bl::AdId view);

    // Interstitials.
    void LoadInterstitial0();
    void LoadInterstitial1();
    void LoadInterstitial2();
    void LoadInterstitial3();
    void LoadInterstitial4();
    void tryToLoadAllInterstitials();
    virtual void ShowInterstitial();

    // Rewarded video and its reward actions.
    void LoadVideoAD();
    virtual void ShowRewardedVideoAd();
    virtual void ShowRewardedVideoAd2();
    virtual void ShowRewardedVideoAd3();
    virtual void ShowRewardedVideoAd4();
    virtual void ShowRewardedVideoAdFuel();
    virtual void ShowRewardedVideoOffRoad();
    bool IsRewardedVideoReady();
    void GiveReward();
    void UnlockLevelCity();
    void CoinAdd();
    void UnlockLevelPark();
    void FuelRefill();
    void UnlockLevelOffRoad();

    // Rewarded interstitial.
    void LoadRewardedInterstitial();
    void ShowRewardedInterstitial();
    bool IsRewardedInterstitialLoaded();
    void ShowRewardedVideoOrInterstitial();
    bool IsRewardedVideoOrInterstitialLoaded();

    // App-open ad.
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    void DelayInAppOpen();
    void HideBannersForAppOpenAd();
    void ShowBannersForAppOpenAd();
    bool IsAdAvailable() const;

    // The device counts as low-end: every gated operation does nothing.
    bool lowEnd() const;
    // Ads may be requested and shown: the network has started (which only the player's
    // consent does) on a device that is not low-end. Otherwise no ad is loaded or shown in
    // this run.
    bool adsAllowed() const;
    // A rewarded video can be asked for: a facade is alive and its ads are allowed. The
    // buttons that play videos say so otherwise.
    static bool videosAvailable();

    static void describe(bl::Table<AdsManager>& t);

private:
    struct SlotInfo;
    static const SlotInfo& slotInfo(int slot);
    bool& loadedFlag(int slot);
    bool& showingFlag(int slot);
    void showSlot(int slot);
    void hideAt(bl::AdPosition position);
    bl::AdId createBanner(bl::AdId old, bl::AdSize size, bl::AdPosition position,
                          const bl::AdRequest& request);
    void OnInitializationComp();
    void checkForAdIds();
    using SlotOf = std::function<bl::AdId&(AdsManager&)>;
    using Reload = std::function<void(AdsManager&)>;
    void loadFullScreen(bl::AdFormat format, const std::string& unit, const SlotOf& slot,
                        const Reload& reload);
    void LoadInterstitial(int k);
    void ShowRewarded(Reward reward);
    void reward(Reward reward);
    void loadNextScene();
    void dropAppOpenAd();
    bl::AdNetwork* network() const;

    bl::DelayedCallId m_delayInAppOpen = 0;
    int m_startScene = -1;  // the scene InitializeAds was called in
    bool m_adsStarted = false;
};

}  // namespace busline
