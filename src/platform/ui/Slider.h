#pragma once

#include <vector>

#include "platform/ui/ClickBinding.h"
#include "platform/ui/Widget.h"

namespace bl {

// A slider: moving it sets its value and runs its change list with the new value.
class Slider : public Widget {
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    std::vector<ClickBinding> onValueChanged;

    // Moves the slider as a player would; the value is clamped to its range.
    void SetValue(float v);
    // Sets the value without running the change list (the game's own writes).
    void setValueSilently(float v);

    static void describe(Table<Slider>& t) {
        t.inherit<Widget>()
            .field("value", &Slider::value)
            .field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("interactable", &Slider::interactable)
            .field("onValueChanged", &Slider::onValueChanged)
            .operation("SetValue", &Slider::SetValue);
    }
};

}  // namespace bl
