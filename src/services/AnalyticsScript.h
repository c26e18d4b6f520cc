#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace busline {

// Starts the analytics service when its scene opens and logs the game's named events. Its
// object survives scene loads, so the menus and levels that follow can log through `instance`;
// callers skip the call when no instance exists.
class AnalyticsScript : public bl::Component {
public:
    static bl::Handle<AnalyticsScript> instance;

    // Registers itself when none is registered, and then stays for the whole run.
    void onCreate() override;
    // Checks the service's dependencies; once they are there, starts it and logs
    // "Game_Started".
    void onFirstFrame() override;

    virtual void EventCall(const std::string& eventToCall);

    static void describe(bl::Table<AnalyticsScript>& t);
};

}  // namespace busline
