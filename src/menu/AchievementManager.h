#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace busline {

// Keeps the completion milestones. Absent, a city completion only counts itself.
class AchievementManager : public bl::Component {
public:
    static bl::Handle<AchievementManager> Instance;

    virtual void OnLevelComplete(int newLevelsCompleted) = 0;
};

}  // namespace busline
