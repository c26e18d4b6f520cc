#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace busline {

// A barrier driven by two booleans: "up" while the bus is inside its trigger, "down" after.
class GateUpDown : public bl::Component {
public:
    bl::Handle<bl::Animator> animator;

    void onTriggerEntered(bl::Object& other) override;
    void onTriggerLeft(bl::Object& other) override;

    static void describe(bl::Table<GateUpDown>& t) { t.field("animator", &GateUpDown::animator); }
};

}  // namespace busline
