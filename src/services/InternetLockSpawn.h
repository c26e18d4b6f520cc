#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace busline {

// Placed in the scenes: makes the one internet lock from its template unless one lives, or
// unless the settings turn the lock off.
class InternetLockSpawn : public bl::Component {
public:
    static constexpr const char* kTemplate = "Prefabs/InternetLockUI";

    // Makes the overlay before any first frame of the scene runs.
    void onCreate() override;

    static void describe(bl::Table<InternetLockSpawn>&) {}
};

}  // namespace busline
