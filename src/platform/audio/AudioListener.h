#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// Where the player hears the world from; it sits on the camera. The first enabled listener
// is the one heard.
class AudioListener : public Component {
public:
    void onEnabled() override;
    void onDisabled() override;

    static void describe(Table<AudioListener>&) {}
};

}  // namespace bl
