#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// A directional light shining along its object's forward (+z) axis. Only data for the front end.
class Light : public Component {
public:
    Color color;
    float intensity = 1;

    static void describe(Table<Light>& t) {
        t.field("color", &Light::color).field("intensity", &Light::intensity);
    }
};

}  // namespace bl
