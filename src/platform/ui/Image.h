#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/ui/Widget.h"

namespace bl {

// A filled rectangle, optionally showing a picture (by name); fillAmount in [0, 1] crops it
// from the left, as gauges need. It turns with its object's rotation about the screen's axis
// (positive angles anticlockwise), around `pivot`: a point of the rectangle from its top left
// (0, 0) to its bottom right (1, 1), so a needle turns about its foot with (0.5, 1).
class Image : public Widget {
public:
    Color color;
    std::string sprite;
    float fillAmount = 1;
    glm::vec2 pivot{0.5f, 0.5f};

    static void describe(Table<Image>& t) {
        t.inherit<Widget>()
            .field("color", &Image::color)
            .field("sprite", &Image::sprite)
            .field("fillAmount", &Image::fillAmount)
            .field("pivot", &Image::pivot);
    }
};

}  // namespace bl
