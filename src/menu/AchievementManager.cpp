/*
 * Keeps one registered instance across scene loads and passes completed levels on to the save
 * rules, together with the engine's store.
 */
#include "menu/AchievementManager.h"

#include "platform/core/Engine.h"
#include "state/SaveRules.h"

namespace busline {

bl::Handle<AchievementManager> AchievementManager::Instance;

void AchievementManager::onCreate() {
    // The return matters: a later copy must not replace Instance after destroying its own object.
    if (Instance) {
        object().destroy();
        return;
    }
    Instance = handle<AchievementManager>();
    engine().keepAcrossLoads(object());
}

void AchievementManager::OnLevelComplete(int newLevelsCompleted) {
    SaveRules::recordCompletions(engine().store(), newLevelsCompleted);
}

}  // namespace busline
