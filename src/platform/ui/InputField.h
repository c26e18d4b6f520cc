#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Widget.h"

namespace bl {

// A single-line text entry.
class InputField : public Widget {
public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // in characters, not bytes; 0 for no limit
    bool interactable = true;

    // Types into the field as a player would: control and reordering characters are dropped,
    // white space at the start is trimmed, and then the character limit is kept (see
    // TypedText). Then tells the listeners added in code.
    void SetText(std::string value);

    using ListenerId = uint64_t;
    ListenerId addListener(std::function<void(const std::string&)> listener);
    void removeListener(ListenerId id);

    static void describe(Table<InputField>& t) {
        t.inherit<Widget>()
            .field("text", &InputField::text)
            .field("placeholder", &InputField::placeholder)
            .field("characterLimit", &InputField::characterLimit)
            .field("interactable", &InputField::interactable)
            .operation("SetText", &InputField::SetText);
    }

private:
    std::vector<std::pair<ListenerId, std::function<void(const std::string&)>>> m_listeners;
    ListenerId m_nextListener = 1;
};

}  // namespace bl
