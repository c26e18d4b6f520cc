#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace busline {

// Where the game logs named analytics events. Callers skip the call when no instance exists.
class AnalyticsScript : public bl::Component {
public:
    static bl::Handle<AnalyticsScript> instance;

    virtual void EventCall(const std::string& eventToCall) = 0;
};

}  // namespace busline
