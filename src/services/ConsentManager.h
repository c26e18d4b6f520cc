#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace busline {

// Settles the player's consent in the start-up scene, then starts the ad facade, whose start-up
// moves the game on. Whatever happens to the consent exchange or the facade, the start-up
// moves on to the next scene: on an error at once, when ads may not be requested or no facade
// is there without ads, and when nothing has moved it on after `handOnTimeout` real seconds
// (not counting the time the player spends on the consent form).
class ConsentManager : public bl::Component {
public:
    float requestDelay = 5.25f;   // game seconds before the consent request
    float handOnTimeout = 20.0f;  // real seconds after the request

    // Schedules the consent request and the watch on the hand-on.
    void onFirstFrame() override;

    // Asks for the consent information now (the start-up screen's Start button); the step runs
    // once, whoever asks first.
    void RequestConsent();

    static void describe(bl::Table<ConsentManager>& t);

private:
    void OnConsentInfoUpdated(const std::string& error);
    void OnConsentFormDone(const std::string& error);
    void loadNextScene(const std::string& why);
    bl::Sequence WatchHandOn();

    bool m_requested = false;
    bool m_handedOn = false;
    bool m_formOpen = false;  // the player has the consent form
};

}  // namespace busline
