/*
 * Decides when ads may be requested and holds an ad id per slot, zero meaning none. InitializeAds
 * starts the network; its answer opens the gate behind adsAllowed(), queues the first loads and
 * moves the game on from the start scene. A full-screen ad goes round a loop: a load fills its
 * slot, a show uses it, and its closing loads the next. Network callbacks look the manager up
 * through a handle, since it may have gone by then. Banners carry loaded and showing flags, which
 * let an app-open ad hide them and bring them back.
 */
#include "services/AdsManager.h"

#include <map>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/device/DeviceInfo.h"
#include "platform/scene/SceneLoader.h"

namespace busline {

// Filled by the first manager created. Static callers must expect it to be empty, as
// videosAvailable() does.
bl::Handle<AdsManager> AdsManager::instance;

namespace {

using bl::AdPosition;
using bl::AdSize;

// The game's reward actions, installed once a session.
struct RewardActions : bl::EngineSystem {
    explicit RewardActions(bl::Engine&) {}
    // Kept on the engine rather than in the manager, so an action can be installed before a
    // manager exists.
    std::map<AdsManager::Reward, AdsManager::RewardAction> actions;
};

constexpr AdSize kStandard{AdSize::Standard, 0};
constexpr AdSize kRectangle{AdSize::MediumRectangle, 0};
constexpr AdSize kFullAdaptive{AdSize::AnchoredAdaptive, 0};
// Differs from the full adaptive size only in its second value.
constexpr AdSize kCustomAdaptive{AdSize::AnchoredAdaptive, 500};
constexpr AdSize kSmart{AdSize::Smart, 0};

}  // namespace

// One row of the banner table: what to request, where it goes, and which of the manager's flags
// follow it.
struct AdsManager::SlotInfo {
    AdSize size;
    AdPosition position;
    // Pointers to members, not to one manager's data, so the single static table serves whichever
    // manager applies it to itself.
    bool AdsManager::*loaded;
    bool AdsManager::*showing;
    const char* name;
};

// Builds a row from the slot's name by pasting. BL_SLOT(kStandard, Top, bannerViewTop) refers to
// bannerViewTopLoaded and bannerViewTopShowing and stores the text "bannerViewTop", so the flags
// must keep those suffixes.
#define BL_SLOT(size, position, slot) \
    { size, AdPosition::position, &AdsManager::slot##Loaded, &AdsManager::slot##Showing, #slot }

// The index is not checked: callers must pass 0 to kBannerSlots - 1.
const AdsManager::SlotInfo& AdsManager::slotInfo(int slot) {
    // A slot constant is used directly as the index, so the rows must stand in the same order as
    // the constants. A swapped pair would compile and show one banner at the other's place.
    static const SlotInfo slots[kBannerSlots] = {
        BL_SLOT(kStandard, Top, bannerViewTop),
        BL_SLOT(kStandard, Bottom, bannerViewBottom),
        BL_SLOT(kStandard, TopLeft, bannerViewTopLeft),
        BL_SLOT(kStandard, TopRight, bannerViewTopRight),
        BL_SLOT(kStandard, BottomLeft, bannerViewBottomLeft),
        BL_SLOT(kStandard, BottomRight, bannerViewBottomRight),
        BL_SLOT(kStandard, Center, bannerViewCenter),
        BL_SLOT(kRectangle, Top, bannerViewRectangleTop),
        BL_SLOT(kRectangle, Bottom, bannerViewRectangleBottom),
        BL_SLOT(kRectangle, TopLeft, bannerViewRectangleTopLeft),
        BL_SLOT(kRectangle, TopRight, bannerViewRectangleTopRight),
        BL_SLOT(kRectangle, BottomLeft, bannerViewRectangleBottomLeft),
        BL_SLOT(kRectangle, BottomRight, bannerViewRectangleBottomRight),
        BL_SLOT(kRectangle, Center, bannerViewRectangleCenter),
        BL_SLOT(kFullAdaptive, Center, bannerViewFullAdaptiveCentre),
        BL_SLOT(kFullAdaptive, Top, bannerViewFullAdaptiveTop),
        BL_SLOT(kFullAdaptive, Bottom, bannerViewFullAdaptiveBottom),
        BL_SLOT(kCustomAdaptive, Center, bannerViewCustomWidthAdaptiveCentre),
        BL_SLOT(kCustomAdaptive, Top, bannerViewCustomWidthAdaptiveTop),
        BL_SLOT(kCustomAdaptive, TopLeft, bannerViewCustomWidthAdaptiveTopLeft),
        BL_SLOT(kCustomAdaptive, TopRight, bannerViewCustomWidthAdaptiveTopRight),
        BL_SLOT(kCustomAdaptive, Bottom, bannerViewCustomWidthAdaptiveBottom),
        BL_SLOT(kCustomAdaptive, BottomLeft, bannerViewCustomWidthAdaptiveBottomLeft),
        BL_SLOT(kCustomAdaptive, BottomRight, bannerViewCustomWidthAdaptiveBottomRight),
        BL_SLOT(kSmart, Top, bannerViewSmartTop),
        BL_SLOT(kSmart, Bottom, bannerViewSmartBottom),
    };
    return slots[slot];
}

#undef BL_SLOT

// Both accessors return references, so the same call reads a flag or sets it.
bool& AdsManager::loadedFlag(int slot) { return this->*slotInfo(slot).loaded; }
bool& AdsManager::showingFlag(int slot) { return this->*slotInfo(slot).showing; }

void AdsManager::setRewardAction(bl::Engine& engine, Reward reward, RewardAction action) {
    // There is one action per reward; setting it again replaces the earlier one.
    engine.need<RewardActions>().actions[reward] = std::move(action);
}

// May be null when the engine has no ad network, so callers test the result before using it.
bl::AdNetwork* AdsManager::network() const { return bl::AdNetwork::of(engine()); }

// Memory equal to the limit is enough: with minRamSize at 2048, a device with 2047 MB is low-end
// and one with 2048 is not. With the switch off, no device is.
bool AdsManager::lowEnd() const {
    return StopShowingAdsOnLowEndDevices && deviceRam < static_cast<float>(minRamSize);
}

// The gate in front of the show and load methods. Until OnInitializationComp has run they return
// without doing anything, and nothing is queued for later.
bool AdsManager::adsAllowed() const { return m_adsStarted && !lowEnd(); }

// Says that videos may be requested, not that one is loaded; without a manager the answer is
// false.
bool AdsManager::videosAvailable() {
    const AdsManager* ads = instance.get();
    return ads && ads->adsAllowed();
}

// --- start-up ---

void AdsManager::onCreate() {
    // A second manager gives way to the first by destroying its own object. The function still
    // runs on to its end for it, which is why the last line checks again who holds `instance`.
    if (instance && instance.get() != this) {
        object().destroy();
    } else {
        instance = handle<AdsManager>();
    }
    // Replaces whatever value the field held before.
    minRamSize = 2048;
    const bl::DeviceInfo* device = bl::DeviceInfo::of(engine());
    // Unknown memory counts as 0, which makes the device low-end whenever
    // StopShowingAdsOnLowEndDevices is set.
    deviceRam = device ? static_cast<float>(device->systemMemoryMB()) : 0;
    // Only the manager that holds `instance` outlives scene changes.
    if (instance.get() == this) engine().keepAcrossLoads(object());
}

void AdsManager::loadNextScene() {
    bl::SceneLoader* loader = engine().system<bl::SceneLoader>();
    if (!loader) return;
    // The next scene is the next build index: from scene 0 this loads scene 1.
    loader->loadInBackground(engine().activeScene().buildIndex() + 1);
}

// The game must leave the start scene with or without ads. A low-end device or a missing network
// goes on at once; otherwise the scene change waits for the network's answer in
// OnInitializationComp.
void AdsManager::InitializeAds() {
    bl::AdNetwork* ads = network();
    if (lowEnd() || !ads) {
        if (!ads) log().error("[AdsManager] No ad network: the game goes on without ads.");
        loadNextScene();
        return;
    }
    // The ids must be complete before the network answers, because the answer sets off the loads
    // that use them.
    checkForAdIds();
    // Kept so that a late answer can tell whether the game has already moved on.
    m_startScene = engine().activeScene().buildIndex();
    ads->initialize([self = handle<AdsManager>()] {
        if (AdsManager* me = self.get()) me->OnInitializationComp();
    });
}

void AdsManager::OnInitializationComp() {
    // Only the consent step starts the network, so from here on ads may be requested.
    m_adsStarted = true;
    // These loads check adsAllowed(), so they depend on m_adsStarted having been set first. They
    // are spread out: the interstitials start after half a second, the rewarded video after 5
    // seconds and the rewarded interstitial after 6.
    callAfter(5, [this] { LoadVideoAD(); });
    tryToLoadAllInterstitials();
    callAfter(6, [this] { LoadRewardedInterstitial(); });
    if (showAppOpenAd) LoadAppOpenAd();
    // A start that answers after the start-up has gone on without it leaves the game where it is.
    if (engine().activeScene().buildIndex() == m_startScene) loadNextScene();
}

void AdsManager::checkForAdIds() {
    const std::string banner = bl::AdNetwork::testUnit(bl::AdFormat::Banner);
    // Only the first banner id is filled in. Later empty ones are handled by createBanner, which
    // uses the test unit on their turn.
    if (!bannerIds.empty() && bannerIds.front().empty()) bannerIds.front() = banner;
    // Empty entries are filled but none are added, so the length of this list still limits which
    // slots LoadInterstitial can fill.
    for (std::string& id : interstitialIds) {
        if (id.empty()) id = bl::AdNetwork::testUnit(bl::AdFormat::Interstitial);
    }
    if (rewardedInterstitialID.empty())
        rewardedInterstitialID = bl::AdNetwork::testUnit(bl::AdFormat::RewardedInterstitial);
    if (rewardedVideoID.empty())
        rewardedVideoID = bl::AdNetwork::testUnit(bl::AdFormat::RewardedVideo);
    if (appOpenAdID.empty()) appOpenAdID = bl::AdNetwork::testAppOpenFallbackUnit();
}

// --- banners ---

void AdsManager::showSlot(int slot) {
    if (!adsAllowed()) return;
    bl::AdNetwork* ads = network();
    if (!ads) return;
    // A loaded banner is revealed as it is. A slot that is empty, still loading or failed gets a
    // new banner instead, and its old one is destroyed.
    if (loadedFlag(slot)) {
        if (bannerViews[slot]) ads->showBanner(bannerViews[slot]);
        showingFlag(slot) = true;
        return;
    }
    const SlotInfo& info = slotInfo(slot);
    // The showing flag is not set on this path; the load's answer sets it once the banner has
    // arrived.
    bannerViews[slot] = ShowBanner(bannerViews[slot], info.size, info.position);
}

// Replaces `old` with a new banner and returns its id, or 0 when ads are not allowed, in which
// case `old` is left alone. The caller must store the id in its slot, because the load's answer
// finds the slot by comparing ids.
bl::AdId AdsManager::createBanner(bl::AdId old, AdSize size, AdPosition position,
                                  const bl::AdRequest& request) {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return 0;
    if (old) ads->destroy(old);
    std::string unit = bl::AdNetwork::testUnit(bl::AdFormat::Banner);
    // Real ids are used in turn: with three of them the banners take 0, 1, 2 and then 0 again. An
    // empty id still uses up its turn, with the test unit in its place, and test mode does not
    // advance the turn.
    if (!ShowTestAds) {
        const int count = static_cast<int>(bannerIds.size());
        if (bannerInc >= 0 && bannerInc < count && !bannerIds[bannerInc].empty())
            unit = bannerIds[bannerInc];
        ++bannerInc;
        if (bannerInc >= count) bannerInc = 0;
    }
    const bl::AdId view = ads->createBanner(unit, size, position);
    ads->loadBanner(view, request, [self = handle<AdsManager>(), view](bool loaded) {
        AdsManager* me = self.get();
        if (!me) return;
        // Searching by id makes a late answer harmless: if the banner has been replaced since, no
        // slot holds its id and no flag changes.
        for (int slot = 0; slot < kBannerSlots; ++slot) {
            if (me->bannerViews[slot] != view) continue;
            // A failed load clears both flags, so the next showSlot for this slot makes a new
            // request.
            me->loadedFlag(slot) = loaded;
            me->showingFlag(slot) = loaded;
        }
    });
    return view;
}

bl::AdId AdsManager::ShowBanner(bl::AdId old, AdSize size, AdPosition position) {
    return createBanner(old, size, position, {});
}

// Only the top and bottom positions add the collapsible extra; at other positions this is an
// ordinary banner request. The new id goes back to the caller and is not entered in a slot here.
bl::AdId AdsManager::ShowCollapsibleBanner(bl::AdId old, AdSize size, AdPosition position) {
    bl::AdRequest request;
    if (position == AdPosition::Top) request = {"collapsible", "top"};
    if (position == AdPosition::Bottom) request = {"collapsible", "bottom"};
    return createBanner(old, size, position, request);
}

// The named forwards take no arguments, which lets describe() register each as an operation;
// everything else happens in showSlot.
void AdsManager::ShowBannerTop() { showSlot(bannerViewTop); }
void AdsManager::ShowBannerBottom() { showSlot(bannerViewBottom); }
void AdsManager::ShowBannerTopLeft() { showSlot(bannerViewTopLeft); }
void AdsManager::ShowBannerTopRight() { showSlot(bannerViewTopRight); }
void AdsManager::ShowBannerBottomLeft() { showSlot(bannerViewBottomLeft); }
void AdsManager::ShowBannerBottomRight() { showSlot(bannerViewBottomRight); }
void AdsManager::ShowBannerCenter() { showSlot(bannerViewCenter); }
void AdsManager::ShowRectangleBannerTop() { showSlot(bannerViewRectangleTop); }
void AdsManager::ShowRectangleBannerBottom() { showSlot(bannerViewRectangleBottom); }
void AdsManager::ShowRectangleBannerTopLeft() { showSlot(bannerViewRectangleTopLeft); }
void AdsManager::ShowRectangleBannerTopRight() { showSlot(bannerViewRectangleTopRight); }
void AdsManager::ShowRectangleBannerBottomLeft() { showSlot(bannerViewRectangleBottomLeft); }
void AdsManager::ShowRectangleBannerBottomRight() { showSlot(bannerViewRectangleBottomRight); }
void AdsManager::ShowRectangleBannerCenter() { showSlot(bannerViewRectangleCenter); }
void AdsManager::ShowAdaptiveBannerTop() { showSlot(bannerViewFullAdaptiveTop); }
void AdsManager::ShowAdaptiveBannerBottom() { showSlot(bannerViewFullAdaptiveBottom); }
void AdsManager::ShowAdaptiveBannerCenter() { showSlot(bannerViewFullAdaptiveCentre); }
void AdsManager::ShowAdaptiveBannerTopCustomWidth() { showSlot(bannerViewCustomWidthAdaptiveTop); }
void AdsManager::ShowAdaptiveBannerTopLeftCustomWidth() {
    showSlot(bannerViewCustomWidthAdaptiveTopLeft);
}
void AdsManager::ShowAdaptiveBannerTopRightCustomWidth() {
    showSlot(bannerViewCustomWidthAdaptiveTopRight);
}
void AdsManager::ShowAdaptiveBannerBottomCustomWidth() {
    showSlot(bannerViewCustomWidthAdaptiveBottom);
}
void AdsManager::ShowAdaptiveBannerBottomLeftCustomWidth() {
    showSlot(bannerViewCustomWidthAdaptiveBottomLeft);
}
void AdsManager::ShowAdaptiveBannerBottomRightCustomWidth() {
    showSlot(bannerViewCustomWidthAdaptiveBottomRight);
}
void AdsManager::ShowSmartBannerTop() { showSlot(bannerViewSmartTop); }
void AdsManager::ShowSmartBannerBottom() { showSlot(bannerViewSmartBottom); }

// Every kind that has a slot at a position is hidden there; a later show of the same slot
// reveals the same banner again.
void AdsManager::hideAt(AdPosition position) {
    bl::AdNetwork* ads = network();
    for (int slot = 0; slot < kBannerSlots; ++slot) {
        if (slotInfo(slot).position != position || !bannerViews[slot]) continue;
        if (ads) ads->hideBanner(bannerViews[slot]);
        // Clearing the flag also keeps ShowBannersForAppOpenAd from bringing this banner back when
        // an app-open ad closes.
        showingFlag(slot) = false;
    }
}

void AdsManager::HideTopBanner() { hideAt(AdPosition::Top); }
void AdsManager::HideBottomBanner() { hideAt(AdPosition::Bottom); }
void AdsManager::HideBottomLeftBanner() { hideAt(AdPosition::BottomLeft); }
void AdsManager::HideBottomRightBanner() { hideAt(AdPosition::BottomRight); }
void AdsManager::HideCenterBanner() { hideAt(AdPosition::Center); }
void AdsManager::HideTopLeftBanner() { hideAt(AdPosition::TopLeft); }
void AdsManager::HideTopRightBanner() { hideAt(AdPosition::TopRight); }

// Together these calls cover the seven positions used in the slot table. A row at a new position
// would need its own call here.
void AdsManager::HideAllBanners() {
    HideTopBanner();
    HideBottomBanner();
    HideBottomLeftBanner();
    HideBottomRightBanner();
    HideCenterBanner();
    HideTopLeftBanner();
    HideTopRightBanner();
}

// Works on an id instead of a slot, so it also suits a banner from ShowCollapsibleBanner; zero is
// passed over.
void AdsManager::HideBanner(bl::AdId view) {
    if (bl::AdNetwork* ads = network(); ads && view) ads->hideBanner(view);
}

// --- full-screen slots ---

// Once the ad has loaded it takes its slot (of two loads in flight the newer one wins); its
// impression marks an ad on screen, and its close clears that and the return from the
// background and loads the slot again.
void AdsManager::loadFullScreen(bl::AdFormat format, const std::string& unit, const SlotOf& slot,
                                const Reload& reload) {
    // Shared by the interstitials, the rewarded video and the rewarded interstitial. It does not
    // check adsAllowed(); its callers do that before they come here.
    bl::AdNetwork* ads = network();
    if (!ads) return;
    auto self = handle<AdsManager>();
    ads->load(format, unit, {}, [self, slot, reload](bl::AdId ad, const std::string& error) {
        AdsManager* me = self.get();
        bl::AdNetwork* net = me ? me->network() : nullptr;
        // A failed load leaves the slot as it was and does not try again by itself; another
        // attempt comes from a later load or show call.
        if (!me || !net || !ad || !error.empty()) return;
        // `slot` is a function of the manager rather than a pointer into it, so the slot is found
        // only after the manager is known to exist.
        bl::AdId& held = slot(*me);
        if (held && held != ad) net->destroy(held);
        held = ad;
        bl::FullScreenEvents events;
        events.impressionRecorded = [self] {
            if (AdsManager* m = self.get()) m->isAdAlreadyShowing = true;
        };
        events.contentClosed = [self, reload] {
            AdsManager* m = self.get();
            if (!m) return;
            // Both flags have to fall together. With wentToBackground still set, a waiting
            // DelayInAppOpen would put an app-open ad straight after this one.
            m->wentToBackground = false;
            m->isAdAlreadyShowing = false;
            reload(*m);
        };
        net->listen(ad, std::move(events));
    });
}

// --- interstitials ---

void AdsManager::LoadInterstitial(int k) {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return;
    if (interstitialAd[k]) ads->destroy(interstitialAd[k]);
    // The slot stays zero until the answer comes, so ShowInterstitial passes over it meanwhile.
    interstitialAd[k] = 0;
    std::string unit;
    // In test mode each slot loads the same test unit. Otherwise a slot needs an id of its own:
    // with two ids, slots 0 and 1 load and slot 2 returns without a request.
    if (ShowTestAds) {
        unit = bl::AdNetwork::testUnit(bl::AdFormat::Interstitial);
    } else if (k < static_cast<int>(interstitialIds.size())) {
        unit = interstitialIds[k];
    } else {
        return;
    }
    // Both functions capture k, so the ad lands in its own slot and its closing reloads that slot
    // alone.
    loadFullScreen(
        bl::AdFormat::Interstitial, unit,
        [k](AdsManager& me) -> bl::AdId& { return me.interstitialAd[k]; },
        [k](AdsManager& me) { me.LoadInterstitial(k); });
}

// These fixed-index forwards exist because an operation takes no arguments; LoadInterstitial
// itself does not check k against the number of slots.
void AdsManager::LoadInterstitial0() { LoadInterstitial(0); }
void AdsManager::LoadInterstitial1() { LoadInterstitial(1); }
void AdsManager::LoadInterstitial2() { LoadInterstitial(2); }
void AdsManager::LoadInterstitial3() { LoadInterstitial(3); }
void AdsManager::LoadInterstitial4() { LoadInterstitial(4); }

void AdsManager::tryToLoadAllInterstitials() {
    // The requests go out half a second apart: slot 0 after 0.5 seconds, slot 1 after 1 second,
    // slot 2 after 1.5.
    for (int k = 0; k < static_cast<int>(interstitialAd.size()); ++k)
        callAfter(0.5 * (k + 1), [this, k] { LoadInterstitial(k); });
}

void AdsManager::ShowInterstitial() {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return;
    // The slots are tried in order and the first ad that can be shown is used, so lower slots come
    // first.
    for (bl::AdId ad : interstitialAd) {
        if (ad && ads->canShow(ad)) {
            ads->show(ad);
            break;
        }
    }
    // Also reached when no ad could be shown, which gives slots with a failed load another try.
    tryToLoadAllInterstitials();
}

// --- rewarded video ---

void AdsManager::LoadVideoAD() {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return;
    if (videoAD) ads->destroy(videoAD);
    videoAD = 0;
    const std::string unit =
        ShowTestAds ? bl::AdNetwork::testUnit(bl::AdFormat::RewardedVideo) : rewardedVideoID;
    loadFullScreen(
        bl::AdFormat::RewardedVideo, unit, [](AdsManager& me) -> bl::AdId& { return me.videoAD; },
        [](AdsManager& me) { me.LoadVideoAD(); });
}

// The chosen reward travels with the show call and comes back in its callback, so one loaded video
// can serve whichever reward was asked for.
void AdsManager::ShowRewarded(Reward which) {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return;
    // Without a video ready, this call only starts a load. Nothing is shown, no reward is given,
    // and the player has to ask again.
    if (!videoAD || !ads->canShow(videoAD)) {
        LoadVideoAD();
        return;
    }
    // The reward is paid only from the network's callback; merely starting the video grants
    // nothing.
    ads->show(videoAD, [self = handle<AdsManager>(), which] {
        if (AdsManager* me = self.get()) me->reward(which);
    });
}

// Each reward needs its own case here; a value without one would pass through silently and give
// nothing.
void AdsManager::reward(Reward which) {
    switch (which) {
        case Reward::GiveReward: return GiveReward();
        case Reward::UnlockLevelCity: return UnlockLevelCity();
        case Reward::CoinAdd: return CoinAdd();
        case Reward::UnlockLevelPark: return UnlockLevelPark();
        case Reward::FuelRefill: return FuelRefill();
        case Reward::UnlockLevelOffRoad: return UnlockLevelOffRoad();
    }
}

void AdsManager::ShowRewardedVideoAd() { ShowRewarded(Reward::GiveReward); }
void AdsManager::ShowRewardedVideoAd2() { ShowRewarded(Reward::UnlockLevelCity); }
void AdsManager::ShowRewardedVideoAd3() { ShowRewarded(Reward::CoinAdd); }
void AdsManager::ShowRewardedVideoAd4() { ShowRewarded(Reward::UnlockLevelPark); }
void AdsManager::ShowRewardedVideoAdFuel() { ShowRewarded(Reward::FuelRefill); }
void AdsManager::ShowRewardedVideoOffRoad() { ShowRewarded(Reward::UnlockLevelOffRoad); }

// Asking has a side effect: when no video can be shown, the call starts a new load.
// IsRewardedVideoOrInterstitialLoaded() only looks.
bool AdsManager::IsRewardedVideoReady() {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return false;
    if (videoAD && ads->canShow(videoAD)) return true;
    LoadVideoAD();
    return false;
}

namespace {
// Runs the action installed through setRewardAction. A reward with no action, or with an empty
// one, does nothing.
void runAction(bl::Engine& engine, AdsManager::Reward reward) {
    RewardActions* actions = engine.system<RewardActions>();
    if (!actions) return;
    auto it = actions->actions.find(reward);
    if (it != actions->actions.end() && it->second) it->second(engine);
}
}  // namespace

// The manager knows no coins, fuel or levels itself; each of these only passes its reward to the
// installed action.
void AdsManager::GiveReward() { runAction(engine(), Reward::GiveReward); }
void AdsManager::UnlockLevelCity() { runAction(engine(), Reward::UnlockLevelCity); }
void AdsManager::CoinAdd() { runAction(engine(), Reward::CoinAdd); }
void AdsManager::UnlockLevelPark() { runAction(engine(), Reward::UnlockLevelPark); }
void AdsManager::FuelRefill() { runAction(engine(), Reward::FuelRefill); }
void AdsManager::UnlockLevelOffRoad() { runAction(engine(), Reward::UnlockLevelOffRoad); }

// --- rewarded interstitial ---

void AdsManager::LoadRewardedInterstitial() {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return;
    if (rewardedInterstitialAD) ads->destroy(rewardedInterstitialAD);
    // Emptied before the request, so the old id cannot be shown while the new ad loads.
    rewardedInterstitialAD = 0;
    const std::string unit = ShowTestAds
                                 ? bl::AdNetwork::testUnit(bl::AdFormat::RewardedInterstitial)
                                 : rewardedInterstitialID;
    loadFullScreen(
        bl::AdFormat::RewardedInterstitial, unit,
        [](AdsManager& me) -> bl::AdId& { return me.rewardedInterstitialAD; },
        [](AdsManager& me) { me.LoadRewardedInterstitial(); });
}

void AdsManager::ShowRewardedInterstitial() {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return;
    if (rewardedInterstitialAD && ads->canShow(rewardedInterstitialAD)) {
        // The callback is empty, so watching this ad runs no reward action, unlike a rewarded
        // video.
        ads->show(rewardedInterstitialAD, [] {});
    } else {
        LoadRewardedInterstitial();
    }
}

bool AdsManager::IsRewardedInterstitialLoaded() {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return false;
    return rewardedInterstitialAD && ads->canShow(rewardedInterstitialAD);
}

void AdsManager::ShowRewardedVideoOrInterstitial() {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return;
    // The video comes first and pays Reward::GiveReward; the rewarded interstitial is the
    // substitute and pays nothing here.
    if (videoAD && ads->canShow(videoAD)) {
        ShowRewardedVideoAd();
    } else if (IsRewardedInterstitialLoaded()) {
        ShowRewardedInterstitial();
        // The substitute was needed because no video was ready, so one is requested for next time.
        LoadVideoAD();
    } else {
        // With neither ad ready nothing is shown; both are requested, the second one second after
        // the first.
        LoadVideoAD();
        callAfter(1, [this] { LoadRewardedInterstitial(); });
    }
}

bool AdsManager::IsRewardedVideoOrInterstitialLoaded() {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return false;
    if (videoAD && ads->canShow(videoAD)) return true;
    return IsRewardedInterstitialLoaded();
}

// --- app-open ad ---

void AdsManager::LoadAppOpenAd() {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return;
    if (thisAppOpenAd) ads->destroy(thisAppOpenAd);
    thisAppOpenAd = 0;
    const std::string unit =
        ShowTestAds ? bl::AdNetwork::testUnit(bl::AdFormat::AppOpen) : appOpenAdID;
    auto self = handle<AdsManager>();
    // This does not go through loadFullScreen because the app-open ad logs a failed load, has its
    // own showing flag, and must restore the banners when it closes or cannot be shown.
    ads->load(bl::AdFormat::AppOpen, unit, {}, [self](bl::AdId ad, const std::string& error) {
        AdsManager* me = self.get();
        bl::AdNetwork* net = me ? me->network() : nullptr;
        if (!me || !net) return;
        if (!ad || !error.empty()) {
            me->log().error("[AdsManager] App open ad failed to load: " + error);
            return;
        }
        // If two loads overlap, the later answer takes the slot and the ad it pushes out is
        // destroyed, so none is left without an owner.
        if (me->thisAppOpenAd && me->thisAppOpenAd != ad) net->destroy(me->thisAppOpenAd);
        me->thisAppOpenAd = ad;
        bl::FullScreenEvents events;
        events.impressionRecorded = [self] {
            if (AdsManager* m = self.get()) m->isShowingAppOpenAd = true;
        };
        events.contentClosed = [self] {
            AdsManager* m = self.get();
            if (!m) return;
            m->wentToBackground = false;
            // The used ad is dropped before the next load, so the slot is empty while that load is
            // under way.
            m->dropAppOpenAd();
            m->isShowingAppOpenAd = false;
            m->LoadAppOpenAd();
            m->ShowBannersForAppOpenAd();
        };
        // ShowAppOpenAd hides the banners without waiting for the ad to appear, so a failed show
        // has to bring them back. No load starts here; the next ShowAppOpenAd finds the slot empty
        // and requests one.
        events.failedToShow = [self](const std::string&) {
            AdsManager* m = self.get();
            if (!m) return;
            m->dropAppOpenAd();
            m->isShowingAppOpenAd = false;
            m->ShowBannersForAppOpenAd();
        };
        net->listen(ad, std::move(events));
    });
}

// An app-open ad is used once: the network lets it go as the slot empties.
void AdsManager::dropAppOpenAd() {
    if (bl::AdNetwork* ads = network(); ads && thisAppOpenAd) ads->destroy(thisAppOpenAd);
    thisAppOpenAd = 0;
}

void AdsManager::onApplicationPaused(bool paused) {
    if (paused) {
        wentToBackground = true;
        return;
    }
    // Cancelling the earlier call leaves one check pending, however quickly the game is left and
    // resumed.
    cancelCall(m_delayInAppOpen);
    // The short delay gives a closing full-screen ad time to clear wentToBackground, so that
    // returning from an ad is not taken for returning to the game.
    m_delayInAppOpen = callAfter(0.15, [this] { DelayInAppOpen(); });
}

void AdsManager::DelayInAppOpen() {
    // All three must hold: the game was left, app-open ads are switched on, and no other
    // full-screen ad is up.
    if (wentToBackground && showAppOpenAd && !isAdAlreadyShowing) ShowAppOpenAd();
}

void AdsManager::ShowAppOpenAd() {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return;
    // A load normally answers later, so a call that finds no usable ad shows nothing this time and
    // only prepares the next one.
    if (!thisAppOpenAd || !ads->canShow(thisAppOpenAd)) LoadAppOpenAd();
    if (thisAppOpenAd && ads->canShow(thisAppOpenAd) && !isShowingAppOpenAd) {
        ads->show(thisAppOpenAd);
        HideBannersForAppOpenAd();
    }
}

void AdsManager::HideBannersForAppOpenAd() {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return;
    for (int slot = 0; slot < kBannerSlots; ++slot) {
        // Unlike hideAt, this leaves the showing flag set: it is the record of which banners to
        // bring back.
        if (bannerViews[slot] && showingFlag(slot)) ads->hideBanner(bannerViews[slot]);
    }
}

void AdsManager::ShowBannersForAppOpenAd() {
    bl::AdNetwork* ads = network();
    if (!adsAllowed() || !ads) return;
    for (int slot = 0; slot < kBannerSlots; ++slot) {
        // Banners hidden through hideAt have a cleared flag and stay hidden.
        if (bannerViews[slot] && showingFlag(slot)) ads->showBanner(bannerViews[slot]);
    }
}

// Speaks of the app-open ad alone, and does not consult adsAllowed().
bool AdsManager::IsAdAvailable() const {
    const bl::AdNetwork* ads = network();
    return ads && thisAppOpenAd && ads->canShow(thisAppOpenAd);
}

// --- table ---

void AdsManager::describe(bl::Table<AdsManager>& t) {
    // Field names come from the slot table: "bannerViewTop" gives "bannerViewTopLoaded" here and
    // "bannerViewTopShowing" in the next loop. Renaming a slot constant therefore renames its two
    // fields.
    for (int slot = 0; slot < kBannerSlots; ++slot)
        t.field(std::string(slotInfo(slot).name) + "Loaded", slotInfo(slot).loaded);
    for (int slot = 0; slot < kBannerSlots; ++slot)
        t.field(std::string(slotInfo(slot).name) + "Showing", slotInfo(slot).showing);
    t.field("showAppOpenAd", &AdsManager::showAppOpenAd)
        .field("StopShowingAdsOnLowEndDevices", &AdsManager::StopShowingAdsOnLowEndDevices)
        .field("bannerIds", &AdsManager::bannerIds)
        .field("interstitialIds", &AdsManager::interstitialIds)
        .field("rewardedInterstitialID", &AdsManager::rewardedInterstitialID)
        .field("rewardedVideoID", &AdsManager::rewardedVideoID)
        .field("appOpenAdID", &AdsManager::appOpenAdID)
        .field("ShowTestAds", &AdsManager::ShowTestAds)
        .field("minRamSize", &AdsManager::minRamSize)
        .field("isAdAlreadyShowing", &AdsManager::isAdAlreadyShowing)
        .field("deviceRam", &AdsManager::deviceRam)
        .field("wentToBackground", &AdsManager::wentToBackground)
        .field("bannerInc", &AdsManager::bannerInc)
        .field("isShowingAppOpenAd", &AdsManager::isShowingAppOpenAd);
    using A = AdsManager;
    // The element type admits only methods without arguments or result, so LoadInterstitial(int)
    // and ShowRewarded(Reward) appear through their forwards. The names are plain text, so
    // renaming a method does not change the name it is registered under.
    const std::pair<const char*, void (A::*)()> operations[] = {
        {"InitializeAds", &A::InitializeAds},
        {"ShowBannerTop", &A::ShowBannerTop},
        {"ShowBannerBottom", &A::ShowBannerBottom},
        {"ShowBannerTopLeft", &A::ShowBannerTopLeft},
        {"ShowBannerTopRight", &A::ShowBannerTopRight},
        {"ShowBannerBottomLeft", &A::ShowBannerBottomLeft},
        {"ShowBannerBottomRight", &A::ShowBannerBottomRight},
        {"ShowBannerCenter", &A::ShowBannerCenter},
        {"ShowRectangleBannerTop", &A::ShowRectangleBannerTop},
        {"ShowRectangleBannerBottom", &A::ShowRectangleBannerBottom},
        {"ShowRectangleBannerTopLeft", &A::ShowRectangleBannerTopLeft},
        {"ShowRectangleBannerTopRight", &A::ShowRectangleBannerTopRight},
        {"ShowRectangleBannerBottomLeft", &A::ShowRectangleBannerBottomLeft},
        {"ShowRectangleBannerBottomRight", &A::ShowRectangleBannerBottomRight},
        {"ShowRectangleBannerCenter", &A::ShowRectangleBannerCenter},
        {"ShowAdaptiveBannerTop", &A::ShowAdaptiveBannerTop},
        {"ShowAdaptiveBannerBottom", &A::ShowAdaptiveBannerBottom},
        {"ShowAdaptiveBannerCenter", &A::ShowAdaptiveBannerCenter},
        {"ShowAdaptiveBannerTopCustomWidth", &A::ShowAdaptiveBannerTopCustomWidth},
        {"ShowAdaptiveBannerTopLeftCustomWidth", &A::ShowAdaptiveBannerTopLeftCustomWidth},
        {"ShowAdaptiveBannerTopRightCustomWidth", &A::ShowAdaptiveBannerTopRightCustomWidth},
        {"ShowAdaptiveBannerBottomCustomWidth", &A::ShowAdaptiveBannerBottomCustomWidth},
        {"ShowAdaptiveBannerBottomLeftCustomWidth", &A::ShowAdaptiveBannerBottomLeftCustomWidth},
        {"ShowAdaptiveBannerBottomRightCustomWidth", &A::ShowAdaptiveBannerBottomRightCustomWidth},
        {"ShowSmartBannerTop", &A::ShowSmartBannerTop},
        {"ShowSmartBannerBottom", &A::ShowSmartBannerBottom},
        {"HideTopBanner", &A::HideTopBanner},
        {"HideBottomBanner", &A::HideBottomBanner},
        {"HideBottomLeftBanner", &A::HideBottomLeftBanner},
        {"HideBottomRightBanner", &A::HideBottomRightBanner},
        {"HideCenterBanner", &A::HideCenterBanner},
        {"HideTopLeftBanner", &A::HideTopLeftBanner},
        {"HideTopRightBanner", &A::HideTopRightBanner},
        {"HideAllBanners", &A::HideAllBanners},
        {"LoadInterstitial0", &A::LoadInterstitial0},
        {"LoadInterstitial1", &A::LoadInterstitial1},
        {"LoadInterstitial2", &A::LoadInterstitial2},
        {"LoadInterstitial3", &A::LoadInterstitial3},
        {"LoadInterstitial4", &A::LoadInterstitial4},
        {"tryToLoadAllInterstitials", &A::tryToLoadAllInterstitials},
        {"ShowInterstitial", &A::ShowInterstitial},
        {"LoadVideoAD", &A::LoadVideoAD},
        {"ShowRewardedVideoAd", &A::ShowRewardedVideoAd},
        {"ShowRewardedVideoAd2", &A::ShowRewardedVideoAd2},
        {"ShowRewardedVideoAd3", &A::ShowRewardedVideoAd3},
        {"ShowRewardedVideoAd4", &A::ShowRewardedVideoAd4},
        {"ShowRewardedVideoAdFuel", &A::ShowRewardedVideoAdFuel},
        {"ShowRewardedVideoOffRoad", &A::ShowRewardedVideoOffRoad},
        {"LoadRewardedInterstitial", &A::LoadRewardedInterstitial},
        {"ShowRewardedInterstitial", &A::ShowRewardedInterstitial},
        {"ShowRewardedVideoOrInterstitial", &A::ShowRewardedVideoOrInterstitial},
        {"LoadAppOpenAd", &A::LoadAppOpenAd},
        {"ShowAppOpenAd", &A::ShowAppOpenAd},
        {"DelayInAppOpen", &A::DelayInAppOpen},
        {"HideBannersForAppOpenAd", &A::HideBannersForAppOpenAd},
        {"ShowBannersForAppOpenAd", &A::ShowBannersForAppOpenAd},
    };
    for (auto& [name, fn] : operations)
        t.operation(name, fn);
}

}  // namespace busline
