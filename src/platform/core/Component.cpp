/*
 * Gives a component its way to the engine's services and keeps the enabled and disabled callbacks
 * paired. Everything is reached through the owning object, so m_object must be set before these
 * methods are used.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace bl {

Component::~Component() {
    if (m_object && !m_sequences.empty()) stopAllSequences();
}

Engine& Component::engine() const { return m_object->engine(); }
Log& Component::log() const { return engine().log(); }
const Clock& Component::clock() const { return engine().clock(); }

bool Component::activeAndEnabled() const { return m_enabled && m_object->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // While the object is inactive or the component not yet created, only the flag changes and no
    // callback runs here.
    if (!m_object->activeInHierarchy() || !m_created) return;
    Engine& e = engine();
    if (enabled && !m_running) {
        // Set before the callback, so an onEnabled that switches the component off again finds it
        // running and gets its onDisabled.
        m_running = true;
        e.guarded(*this, "enabled", [&] { onEnabled(); });
        if (!m_started) e.queueFirstFrame(*this);
    } else if (!enabled && m_running) {
        m_running = false;
        e.guarded(*this, "disabled", [&] { onDisabled(); });
    }
}

SequenceId Component::start(Sequence sequence) {
    // An inactive object runs no sequences, as it runs no frames.
    if (!m_object->activeInHierarchy()) return {};
    return engine().scheduler().start(this, std::move(sequence));
}

void Component::stop(SequenceId id) { engine().scheduler().stop(id); }

void Component::stopAllSequences() {
    Scheduler& s = engine().scheduler();
    // The loop ends only because stopping a sequence takes its id out of m_sequences.
    while (!m_sequences.empty())
        s.stop(m_sequences.back());
}

DelayedCallId Component::callAfter(double gameSeconds, std::function<void()> call) {
    // Passes a handle instead of a bare pointer, and unlike start() does not ask here whether the
    // object is active.
    return engine().scheduler().callAfter(handle<Component>(), gameSeconds, std::move(call));
}

void Component::cancelCall(DelayedCallId id) { engine().scheduler().cancel(id); }

std::string Component::className() const { return m_class ? m_class->name : "Component"; }

std::string Component::describe() const { return className() + " on " + m_object->path(); }

}  // namespace bl
