#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "state/LevelInfo.h"

namespace busline {

// The off-road mode manager as the level flow sees it: whether one is alive, its bus and its
// level list. The mode's own level building derives from this.
class GameManagerOffRoad : public bl::Component {
public:
    static bl::Handle<GameManagerOffRoad> instance;

    bl::ObjectHandle player;
    std::vector<LevelInfo> offRoadLevelInfo;

protected:
    GameManagerOffRoad() = default;
};

}  // namespace busline
