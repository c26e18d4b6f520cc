/*
 * Instantiates the overlay's template and leaves it to InternetLock::onCreate to set `Instance`,
 * the handle that turns later spawners away.
 */
#include "services/InternetLockSpawn.h"

#include "platform/core/Engine.h"
#include "platform/net/InternetCheckSettings.h"
#include "platform/scene/SceneLoader.h"
#include "services/InternetLock.h"

namespace busline {

void InternetLockSpawn::onCreate() {
    if (InternetLock::Instance) return;
    const auto* checks = engine().system<bl::InternetCheckSettings>();
    // Missing settings count as enabled; only an explicit off skips the overlay.
    if (checks && !checks->values().enabled) return;
    bl::SceneLoader* loader = engine().system<bl::SceneLoader>();
    if (!loader || !loader->resourceExists(kTemplate) || !loader->instantiate(kTemplate))
        log().error("InternetLockUI prefab not found in resources!");
}

}  // namespace busline
