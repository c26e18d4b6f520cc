#include "services/ConsentManager.h"

#include <algorithm>

#include "platform/consent/ConsentService.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "services/AdsManager.h"

namespace busline {

void ConsentManager::onFirstFrame() {
    callAfter(requestDelay, [this] { RequestConsent(); });
    start(WatchHandOn());
}

void ConsentManager::RequestConsent() {
    // The Start button and the delayed call both come here; the flag makes the later one do
    // nothing.
    if (m_requested) return;
    m_requested = true;
    bl::ConsentService* consent = bl::ConsentService::of(engine());
    if (!consent) {
        // A missing service takes the same path as a failed update, so that path alone decides how
        // the game goes on.
        OnConsentInfoUpdated("No consent service.");
        return;
    }
    consent->requestInfoUpdate(false, [self = handle<ConsentManager>()](const std::string& error) {
        if (ConsentManager* me = self.get()) me->OnConsentInfoUpdated(error);
    });
}

void ConsentManager::OnConsentInfoUpdated(const std::string& error) {
    if (!error.empty()) {
        loadNextScene("");
        log().error("[ConsentManager] " + error);
        return;
    }
    bl::ConsentService* consent = bl::ConsentService::of(engine());
    // Set before the call, so that an answer given at once still finds the flag to clear. While it
    // is set, WatchHandOn's clock stands still.
    m_formOpen = true;
    consent->loadAndShowFormIfRequired([self = handle<ConsentManager>()](const std::string& e) {
        if (ConsentManager* me = self.get()) me->OnConsentFormDone(e);
    });
}

void ConsentManager::OnConsentFormDone(const std::string& error) {
    m_formOpen = false;
    if (!error.empty()) {
        log().error("[ConsentManager] " + error);
        loadNextScene("");
        return;
    }
    bl::ConsentService* consent = bl::ConsentService::of(engine());
    AdsManager* ads = AdsManager::instance.get();
    if (consent && consent->canRequestAds() && ads) {
        // From here InitializeAds has to move the game on; the flag tells the watch which step to
        // name if that does not happen.
        m_handedOn = true;
        ads->InitializeAds();
        return;
    }
    // Without consent to ads, or without a facade, the game still goes on, without ads.
    loadNextScene(ads ? "[ConsentManager] Ads may not be requested: going on without ads."
                      : "[ConsentManager] No ad facade: going on without ads.");
}

void ConsentManager::loadNextScene(const std::string& why) {
    if (!why.empty()) log().warning(why);
    m_handedOn = true;
    if (bl::SceneLoader* loader = engine().system<bl::SceneLoader>())
        loader->loadInBackground(engine().activeScene().buildIndex() + 1);
}

// The start-up scene is left as soon as something loads the next one, and this component goes
// with it; still being here long after the request means nothing will. The time the player
// spends on the consent form does not count.
bl::Sequence ConsentManager::WatchHandOn() {
    co_await bl::seconds(requestDelay);
    // The wait is measured on the real clock: a tick ends with the frame that passes it, later
    // than asked, so counting ticks would stretch the wait at a low frame rate.
    constexpr double kTick = 0.25;
    double waited = 0;
    double last = clock().realTime;
    while (waited < handOnTimeout) {
        co_await bl::realSeconds(std::min(kTick, handOnTimeout - waited));
        const double now = clock().realTime;
        if (!m_formOpen) waited += now - last;
        last = now;
    }
    bl::SceneLoader* loader = engine().system<bl::SceneLoader>();
    if (loader && loader->swapPending()) co_return;
    log().warning(m_handedOn ? "[ConsentManager] The ad start-up did not move on: going on."
                             : "[ConsentManager] The consent step did not answer: going on "
                               "without ads.");
    m_handedOn = false;
    loadNextScene("");
}

void ConsentManager::describe(bl::Table<ConsentManager>& t) {
    t.field("requestDelay", &ConsentManager::requestDelay)
        .field("handOnTimeout", &ConsentManager::handOnTimeout)
        .operation("RequestConsent", &ConsentManager::RequestConsent);
}

}  // namespace busline
