#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// A perspective view from its object, looking along the object's forward (+z) axis. Only data:
// the front end draws through the enabled camera of an active object.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float near = 0.1f;
    float far = 1000;

    static void describe(Table<Camera>& t) {
        t.field("fieldOfView", &Camera::fieldOfView)
            .field("near", &Camera::near)
            .field("far", &Camera::far);
    }
};

}  // namespace bl
