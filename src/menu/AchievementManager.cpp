#include "menu/AchievementManager.h"

namespace busline {

bl::Handle<AchievementManager> AchievementManager::Instance;

}  // namespace busline
