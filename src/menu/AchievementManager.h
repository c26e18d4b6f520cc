#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace busline {

// Keeps the city completion count and raises the milestone flags. One lives for the whole run,
// from its first creation; copies in scenes loaded later remove themselves.
class AchievementManager : public bl::Component {
public:
    static bl::Handle<AchievementManager> Instance;

    void OnLevelComplete(int newLevelsCompleted);

    void onCreate() override;

    static void describe(bl::Table<AchievementManager>& t) {
        t.operation("OnLevelComplete", &AchievementManager::OnLevelComplete);
    }
};

}  // namespace busline
