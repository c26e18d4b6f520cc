#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace busline {

// An off-road fail zone (water, a drop): the bus that enters it fails the level at once. The
// fail panel shows, the bus and its controls go, and the countdown stops with its object.
class Fail : public bl::Component {
public:
    bl::ObjectHandle failPanel;
    bl::ObjectHandle timeManager;

    void onTriggerEntered(bl::Object& other) override;

    static void describe(bl::Table<Fail>& t) {
        t.field("failPanel", &Fail::failPanel).field("timeManager", &Fail::timeManager);
    }
};

}  // namespace busline
