#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// The root of a screen's widgets; canvases with a higher sorting order are drawn on top.
// Widget rectangles are in a reference resolution of 1920 x 1080, scaled to the window.
class Canvas : public Component {
public:
    int sortingOrder = 0;

    static void describe(Table<Canvas>& t) { t.field("sortingOrder", &Canvas::sortingOrder); }
};

}  // namespace bl
