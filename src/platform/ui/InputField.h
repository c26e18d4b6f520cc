#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace bl {

// A single-line text entry.
class InputField : public Widget {
public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // 0 for no limit
    bool interactable = true;

    // Types into the field as a player would, keeping to the character limit.
    void SetText(std::string value);

    static void describe(Table<InputField>& t) {
        t.inherit<Widget>()
            .field("text", &InputField::text)
            .field("placeholder", &InputField::placeholder)
            .field("characterLimit", &InputField::characterLimit)
            .field("interactable", &InputField::interactable)
            .operation("SetText", &InputField::SetText);
    }
};

}  // namespace bl
