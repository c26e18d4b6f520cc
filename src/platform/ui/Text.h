/*
 * Holds a label's string, colour and font size as plain data over the rectangle it gets from
 * Widget, and lists them with SetText in the reflection table.
 */
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/ui/Widget.h"

namespace bl {

// A text label.
class Text : public Widget {
public:
    std::string text;
    Color color;
    int fontSize = 24;

    void SetText(std::string value) { text = std::move(value); }

    static void describe(Table<Text>& t) {
        t.inherit<Widget>()
            .field("text", &Text::text)
            .field("color", &Text::color)
            .field("fontSize", &Text::fontSize)
            .operation("SetText", &Text::SetText);
    }
};

}  // namespace bl
