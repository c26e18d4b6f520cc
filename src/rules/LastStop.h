#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace busline {

// Marks a last-stop object in the scene; the bus's own script does the work.
class LastStop : public bl::Component {
public:
    static void describe(bl::Table<LastStop>&) {}
};

}  // namespace busline
