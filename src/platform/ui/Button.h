#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ClickBinding.h"
#include "platform/ui/Widget.h"

namespace bl {

// A button: a click runs its click list, then the listeners added in code.
class Button : public Widget {
public:
    bool interactable = true;
    // Whether the keyboard's focus (Tab, Enter) may land on it; a driving control that has a
    // key of its own, such as the horn, stays out of its way.
    bool navigable = true;
    std::vector<ClickBinding> onClick;

    // Presses the button as a player would; empty when it was pressed, otherwise why not
    // (the object is inactive, or the button is not interactable).
    std::string click();

    using ListenerId = uint64_t;
    ListenerId addListener(std::function<void()> listener);
    void removeListener(ListenerId id);

    static void describe(Table<Button>& t) {
        t.inherit<Widget>()
            .field("interactable", &Button::interactable)
            .field("navigable", &Button::navigable)
            .field("onClick", &Button::onClick);
    }

private:
    std::vector<std::pair<ListenerId, std::function<void()>>> m_listeners;
    ListenerId m_nextListener = 1;
};

}  // namespace bl
