#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"
#include "platform/net/HttpsClient.h"

namespace bl {
class Button;
class Canvas;
class CanvasGroup;
class Object;
class Text;
}  // namespace bl

namespace busline {

// A full-screen overlay that keeps the game covered, deaf to input and frozen while the device
// is offline. It probes by fetching web pages in order until one answers, every
// `_checkInterval` game seconds, and fades away when one does. Retry, and a return from the
// background, check at once. It is made once from "Prefabs/InternetLockUI" and survives every
// load.
class InternetLock : public bl::Component {
public:
    static bl::Handle<InternetLock> Instance;

    bl::Handle<bl::Text> _statusText;
    bl::Handle<bl::Button> _retryButton;
    bl::Handle<bl::Object> _loadingIcon;
    // The covering panel; the canvas group of the overlay's own object when unset.
    bl::Handle<bl::CanvasGroup> _blockerPanel;
    std::vector<std::string> _testUrls = {"https://www.google.com/", "https://www.wikipedia.org/",
                                          "https://www.cloudflare.com/"};
    float _checkInterval = 15;  // game seconds between periodic checks
    int _timeoutSeconds = 4;    // for one probe

    bool IsOnline() const { return _isOnline; }

    // Registers the one overlay, keeps it across loads, puts its canvas at sorting order 9 and
    // covers the game until the first check succeeds.
    void onCreate() override;
    // Two checks back to back: one, then the periodic loop, which begins with one.
    void onFirstFrame() override;
    // Back from the background: check at once.
    void onApplicationPaused(bool paused) override;
    void onDestroyed() override;

    // Drops the running check and loop and starts over: a check, then a new loop.
    void ForceReconnect();

    static void describe(bl::Table<InternetLock>& t);

private:
    struct Probe {
        bool done = false;
        bl::HttpsClient::Response response;
    };
    bl::Sequence CheckThenWatch();
    bl::Sequence Watch();
    bl::Sequence CheckConnection();
    bl::Sequence FadeBlocker(float targetAlpha, float duration);
    void OnConnectionSuccess();
    void OnConnectionFailed();
    void UpdateUI(const std::string& status, bool isLoading, bool showRetry);
    void abortProbe();

    bool _isOnline = false;
    bl::Handle<bl::Canvas> _canvas;
    bl::SequenceId m_checks{};
    bl::SequenceId m_fade{};
    bl::HttpsClient::RequestId m_request = 0;
    // The time scale the game had when a failed check froze it, given back on reconnect: a game
    // the player had paused stays paused.
    bool m_froze = false;
    double m_scaleBeforeLock = 1;
};

}  // namespace busline
