/*
 * Clamps and stores the slider's value, running the change list only on a real change.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace bl {

void Slider::setValueSilently(float v) {
    // The bounds are sorted first, so a reversed range works too.
    value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::SetValue(float v) {
    float before = value;
    setValueSilently(v);
    if (value == before) return;
    for (const ClickBinding& b : onValueChanged) {
        std::string err = b.invoke(value);
        if (!err.empty()) log().error("Slider " + object().path() + ": " + err);
    }
}

}  // namespace bl
