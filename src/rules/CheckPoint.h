#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace bl {
class AudioSource;
}

namespace busline {

// A route checkpoint: it shines, leaves its effect behind for a few seconds, vanishes and may
// switch on the next piece of the route.
class CheckPoint : public bl::Component {
public:
    bl::ObjectHandle objectToActive;
    bl::ObjectHandle effect;
    bl::Handle<bl::AudioSource> shineSound;

    static constexpr double effectSeconds = 3;

    void onTriggerEntered(bl::Object& other) override;

    static void describe(bl::Table<CheckPoint>& t);

private:
    void EffectDestroy();
};

}  // namespace busline
