#pragma once

#include "platform/core/Object.h"

namespace bl {

// Switches an object through a reference that may be unset or gone; such a reference is skipped.
inline void activate(const ObjectHandle& object) {
    if (Object* o = object.get()) o->setActive(true);
}
inline void deactivate(const ObjectHandle& object) {
    if (Object* o = object.get()) o->setActive(false);
}
inline void setActive(const ObjectHandle& object, bool active) {
    if (Object* o = object.get()) o->setActive(active);
}

}  // namespace bl
