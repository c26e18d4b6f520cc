#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// Something drawn on a canvas: its rectangle in canvas units (x, y from the top left, width,
// height). The game only sets data; the front end paints it.
class Widget : public Component {
public:
    glm::vec4 rect{0, 0, 100, 30};

    static void describe(Table<Widget>& t) { t.field("rect", &Widget::rect); }
};

}  // namespace bl
