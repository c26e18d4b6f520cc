/*
 * Probes the web and covers or releases the game by the outcome. A check walks the URL list until
 * one response is good, then ends in OnConnectionSuccess or OnConnectionFailed, which share the
 * overlay, the saved time scale and the fade. The sequence in m_checks runs the checks, and
 * ForceReconnect replaces it. Its pending request is tracked apart, in m_request, so code that
 * ends the sequence early has to abort that request too.
 */
#include "services/InternetLock.h"

#include <algorithm>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/net/InternetCheckSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace busline {

bl::Handle<InternetLock> InternetLock::Instance;

namespace {

constexpr int kSortingOrder = 9;
constexpr float kFadeSeconds = 0.5f;

std::string number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

void InternetLock::onCreate() {
    if (Instance && Instance.get() != this) {
        object().destroy();
        return;
    }
    Instance = handle<InternetLock>();
    engine().keepAcrossLoads(object());
    // The engine's settings, when present, win over the component's fields. An empty URL list is
    // passed over, because a check with nothing to fetch ends offline and would lock the game.
    if (const auto* checks = engine().system<bl::InternetCheckSettings>()) {
        const auto& v = checks->values();
        if (!v.urls.empty()) _testUrls = v.urls;
        _timeoutSeconds = v.timeoutSeconds;
        _checkInterval = static_cast<float>(v.checkIntervalSeconds);
    }
    _canvas = object().get<bl::Canvas>();
    if (bl::Canvas* canvas = _canvas.get()) canvas->sortingOrder = kSortingOrder;
    if (!_blockerPanel) _blockerPanel = object().get<bl::CanvasGroup>();
    if (bl::CanvasGroup* blocker = _blockerPanel.get()) {
        blocker->alpha = 1;
        blocker->blocksRaycasts = true;
    }
    if (bl::Button* retry = _retryButton.get()) {
        // The listener holds a handle instead of `this`, so a click after the overlay is gone
        // calls nothing.
        retry->addListener([self = handle<InternetLock>()] {
            if (InternetLock* me = self.get()) me->ForceReconnect();
        });
    }
}

void InternetLock::onFirstFrame() {
    if (Instance.get() == this) m_checks = start(CheckThenWatch());
}

void InternetLock::onApplicationPaused(bool paused) {
    if (!paused) ForceReconnect();
}

void InternetLock::onDestroyed() { abortProbe(); }

void InternetLock::ForceReconnect() {
    // The old request is aborted while m_request still names it; the new sequence stores its own
    // id there.
    abortProbe();
    stop(m_checks);
    m_checks = start(CheckThenWatch());
}

bl::Sequence InternetLock::CheckThenWatch() {
    co_await CheckConnection();
    co_await Watch();
}

bl::Sequence InternetLock::Watch() {
    while (true) {
        co_await CheckConnection();
        co_await bl::seconds(_checkInterval);
    }
}

bl::Sequence InternetLock::CheckConnection() {
    UpdateUI("Checking connection...", true, false);
    bool online = false;
    // A copy, since the loop is suspended between frames and a change to `_testUrls` meanwhile
    // could invalidate its iterators.
    const std::vector<std::string> urls = _testUrls;
    for (const std::string& url : urls) {
        bl::HttpsClient* net = bl::HttpsClient::of(engine());
        if (!net) break;
        // The answer lands here whenever it comes; the sequence looks once a frame.
        auto probe = std::make_shared<Probe>();
        // The callback shares ownership of the probe, so an answer that comes after the sequence
        // was stopped still writes to live memory. A new probe for each URL keeps a late answer
        // from counting for the next one.
        m_request = net->get(url, _timeoutSeconds, [probe](const bl::HttpsClient::Response& r) {
            probe->done = true;
            probe->response = r;
        });
        const double sent = clock().gameTime;
        while (!probe->done) {
            // Each URL has its own allowance: with three URLs and 4 seconds, the waits add up to
            // little more than 12 game seconds before the device counts as offline.
            if (clock().gameTime - sent > _timeoutSeconds) {
                abortProbe();
                break;
            }
            co_await bl::nextFrame();
        }
        m_request = 0;
        // An aborted request has no answer: a network error.
        if (probe->done && probe->response.ok()) {
            online = true;
            break;
        }
    }
    // Set only once the walk is over, so IsOnline gives the previous result while a check runs.
    _isOnline = online;
    if (online) {
        OnConnectionSuccess();
    } else {
        OnConnectionFailed();
    }
}

void InternetLock::OnConnectionSuccess() {
    log().info("InternetLock: Online - Unlocking game");
    UpdateUI("Connected!", false, false);
    if (m_froze) {
        engine().setTimeScale(m_scaleBeforeLock);
        m_froze = false;
    }
    stop(m_fade);
    m_fade = start(FadeBlocker(0, kFadeSeconds));
}

void InternetLock::OnConnectionFailed() {
    log().warning("InternetLock: Offline - Locking game");
    UpdateUI("Internet required!\nConnect to play", false, true);
    // Only the first failure in a row saves the scale. From scale 1 it stores 1 and sets 0;
    // without this guard a second failure would store 0, and the reconnect would leave the game
    // frozen.
    if (!m_froze) {
        m_scaleBeforeLock = engine().timeScale();
        m_froze = true;
    }
    engine().setTimeScale(0);
    // A fade still running would lower the alpha again after the panel is restored.
    stop(m_fade);
    if (bl::CanvasGroup* blocker = _blockerPanel.get()) {
        blocker->alpha = 1;
        blocker->blocksRaycasts = true;
    }
}

// The fade runs on real frame time: a game the player had paused stays at time scale 0 after
// a reconnect, and the overlay must still get out of the way of its pause panel.
bl::Sequence InternetLock::FadeBlocker(float targetAlpha, float duration) {
    bl::CanvasGroup* blocker = _blockerPanel.get();
    if (!blocker) co_return;
    const float from = blocker->alpha;
    // Fading from 1 to 0 over 0.5 seconds, a first frame of 0.1 gives a share of 0.2 and an alpha
    // of 0.8; the clamp keeps a long last frame from overshooting. The panel is fetched anew each
    // frame because it may go while the sequence waits.
    for (double t = 0; t < duration;) {
        t += clock().unscaledDeltaTime;
        const float share = std::clamp(static_cast<float>(t / duration), 0.0f, 1.0f);
        if (bl::CanvasGroup* b = _blockerPanel.get())
            b->alpha = from + share * (targetAlpha - from);
        co_await bl::nextFrame();
    }
    blocker = _blockerPanel.get();
    if (!blocker) co_return;
    blocker->alpha = targetAlpha;
    // Input the panel blocked stays blocked through the fade and is released here, as a target of
    // 0 is not above 0.1.
    blocker->blocksRaycasts = targetAlpha > 0.1f;
    log().info("[FadeBlocker] Completed: Alpha=" + number(blocker->alpha) +
               ", Raycasts=" + (blocker->blocksRaycasts ? "True" : "False"));
}

void InternetLock::UpdateUI(const std::string& status, bool isLoading, bool showRetry) {
    if (bl::Text* label = _statusText.get()) label->text = status;
    if (bl::Object* icon = _loadingIcon.get()) icon->setActive(isLoading);
    if (bl::Button* retry = _retryButton.get()) retry->object().setActive(showRetry);
}

void InternetLock::abortProbe() {
    // Id 0 means no request is pending, which makes repeated calls harmless.
    if (m_request == 0) return;
    if (bl::HttpsClient* net = bl::HttpsClient::of(engine())) net->abort(m_request);
    m_request = 0;
}

void InternetLock::describe(bl::Table<InternetLock>& t) {
    t.field("_statusText", &InternetLock::_statusText)
        .field("_retryButton", &InternetLock::_retryButton)
        .field("_loadingIcon", &InternetLock::_loadingIcon)
        .field("_blockerPanel", &InternetLock::_blockerPanel)
        .field("_testUrls", &InternetLock::_testUrls)
        .field("_checkInterval", &InternetLock::_checkInterval)
        .field("_timeoutSeconds", &InternetLock::_timeoutSeconds)
        .operation("ForceReconnect", &InternetLock::ForceReconnect);
}

}  // namespace busline
