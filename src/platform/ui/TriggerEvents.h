#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/ClickBinding.h"

namespace bl {

// Calls a list of operations when an object with the chosen tag enters its object's trigger,
// the way a button calls its click list: how a scene wires the end of a route to what happens
// there without code of its own.
class TriggerEvents : public Component {
public:
    std::string tag = "Player";
    std::vector<ClickBinding> onEnter;
    bool once = true;  // the first entry only

    void onTriggerEntered(Object& other) override;

    bool fired() const { return m_fired; }

    static void describe(Table<TriggerEvents>& t) {
        t.field("tag", &TriggerEvents::tag)
            .field("onEnter", &TriggerEvents::onEnter)
            .field("once", &TriggerEvents::once);
    }

private:
    bool m_fired = false;
};

}  // namespace bl
