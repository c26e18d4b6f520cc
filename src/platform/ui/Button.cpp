/*
 * Carries out a click in a fixed order: checks that the button can be pressed, plays the nearest
 * sound, runs the bindings from the scene, then calls the listeners added in code. A refusal
 * returns its reason before anything has run.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClickSound.h"

namespace bl {

std::string Button::click() {
    if (!object().activeInHierarchy()) return "the button " + object().path() + " is inactive";
    if (!enabled()) return "the button " + object().path() + " is disabled";
    if (!interactable) return "the button " + object().path() + " is not interactable";
    // The button's own object counts too, and one refusing group anywhere above is enough.
    for (Object* o = &object(); o; o = o->parent()) {
        const CanvasGroup* group = o->get<CanvasGroup>();
        if (group && (!group->interactable || !group->blocksRaycasts)) {
            return "the button " + object().path() + " is in a group that takes no input";
        }
    }
    for (Object* o = &object(); o; o = o->parent()) {
        // A disabled ClickSound is passed over in favour of one further up.
        if (ClickSound* sound = o->get<ClickSound>(); sound && sound->activeAndEnabled()) {
            sound->play();
            break;
        }
    }
    for (const ClickBinding& b : onClick) {
        std::string err = b.invoke();
        // A failed binding is logged and the rest still run; the click counts as pressed.
        if (!err.empty()) log().error("Button " + object().path() + ": " + err);
    }
    // A listener may remove listeners, so call a copy.
    auto listeners = m_listeners;
    for (auto& [id, listener] : listeners) {
        // A listener may destroy this button, so the loop ends once the handle is empty.
        Handle<Button> self = handle<Button>();
        engine().guarded(*this, "click listener", listener);
        if (!self) break;
    }
    return {};
}

Button::ListenerId Button::addListener(std::function<void()> listener) {
    m_listeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void Button::removeListener(ListenerId id) {
    std::erase_if(m_listeners, [&](const auto& l) { return l.first == id; });
}

}  // namespace bl
