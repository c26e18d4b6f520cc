#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "state/LevelInfo.h"
#include "state/Modes.h"

namespace busline {

// The mode manager of the running level, as the level's flow, timer, fuel and rules see it:
// which mode, which bus, which level of how many, and where its progress is kept. Whichever
// manager is alive registers itself as `current`; it reads as empty once its scene is gone.
class LevelHost : public bl::Component {
public:
    static bl::Handle<LevelHost> current;

    virtual Modes levelMode() const = 0;
    // The live bus of this attempt; empty until the opening has chosen it.
    virtual bl::ObjectHandle levelBus() const = 0;
    virtual int playedLevel() const = 0;
    virtual int levelCount() const = 0;
    // The record of the level being played, or null when the list has none for it.
    virtual const LevelInfo* levelRecord() const = 0;
    // Stops the AI traffic when the level is done; modes without traffic do nothing.
    virtual void stopTraffic() {}

    // The key of the mode's unlocked-level progress, or null (the open world keeps none).
    const char* progressKey() const;
    // The live host when it plays `mode`, otherwise null.
    static LevelHost* playing(Modes mode);
};

}  // namespace busline
