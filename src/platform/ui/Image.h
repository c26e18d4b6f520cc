#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/ui/Widget.h"

namespace bl {

// A filled rectangle, optionally showing a picture of content/ (by name); fillAmount in [0, 1]
// crops it from the left, as gauges need.
class Image : public Widget {
public:
    Color color;
    std::string sprite;
    float fillAmount = 1;

    static void describe(Table<Image>& t) {
        t.inherit<Widget>()
            .field("color", &Image::color)
            .field("sprite", &Image::sprite)
            .field("fillAmount", &Image::fillAmount);
    }
};

}  // namespace bl
