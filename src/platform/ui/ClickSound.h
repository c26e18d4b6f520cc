#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {

class AudioSource;

// The click of the buttons under this object: a button that is pressed plays the source of
// the nearest ClickSound above it, once over whatever it plays.
class ClickSound : public Component {
public:
    Handle<AudioSource> source;

    void play();

    static void describe(Table<ClickSound>& t);
};

}  // namespace bl
