/*
 * Runs the bound operations when a matching object enters, logging each refusal and carrying on.
 */
#include "platform/ui/TriggerEvents.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace bl {

void TriggerEvents::onTriggerEntered(Object& other) {
    if (other.tag() != tag || (once && m_fired)) return;
    // Set before the calls, so an operation that leads back here finds it set.
    m_fired = true;
    for (const ClickBinding& b : onEnter) {
        std::string refused = b.invoke();
        if (!refused.empty())
            log().warning(Component::describe() + ": could not call " + b.operation + ": " +
                          refused);
    }
}

}  // namespace bl
