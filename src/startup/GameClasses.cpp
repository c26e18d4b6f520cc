#include "startup/GameClasses.h"

#include "menu/LevelSelection.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiClasses.h"
#include "state/CommonInfo.h"

namespace busline {

void registerGameClasses(bl::Registry& registry) {
    bl::registerUiClasses(registry);

    registry.addStatic("CommonInfo.currentMode", &CommonInfo::currentMode);
    registry.addStatic("CommonInfo.currentLevel", &CommonInfo::currentLevel);
    registry.addStatic("CommonInfo.currentPlayer", &CommonInfo::currentPlayer);
    registry.addStatic("CommonInfo.coins", &CommonInfo::coins);
    registry.addStatic("LevelSelection.Level", &LevelSelection::Level);
}

}  // namespace busline
