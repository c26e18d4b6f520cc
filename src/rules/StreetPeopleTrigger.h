#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace busline {

// Switches a group of walking pedestrians on or off as the bus passes.
class StreetPeopleTrigger : public bl::Component {
public:
    bl::ObjectHandle walkPeople;

    void onTriggerEntered(bl::Object& other) override;

    static void describe(bl::Table<StreetPeopleTrigger>& t) {
        t.field("walkPeople", &StreetPeopleTrigger::walkPeople);
    }
};

}  // namespace busline
