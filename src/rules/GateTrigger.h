#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace busline {

// A gate that opens for the bus: its trigger fires the gate's "Open" as the bus drives in and
// "Close" as it leaves.
class GateTrigger : public bl::Component {
public:
    bl::Handle<bl::Animator> gateAnimator;

    void onTriggerEntered(bl::Object& other) override;
    void onTriggerLeft(bl::Object& other) override;

    static void describe(bl::Table<GateTrigger>& t) {
        t.field("gateAnimator", &GateTrigger::gateAnimator);
    }
};

}  // namespace busline
