/*
 * Finds the running level's host through one shared handle and maps its mode to a progress key.
 */
#include "state/LevelHost.h"

#include "state/SaveRules.h"

namespace busline {

bl::Handle<LevelHost> LevelHost::current;

const char* LevelHost::progressKey() const { return SaveRules::progressKey(levelMode()); }

LevelHost* LevelHost::playing(Modes mode) {
    LevelHost* host = current.get();
    return host && host->levelMode() == mode ? host : nullptr;
}

}  // namespace busline
