#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "state/LevelInfo.h"

namespace busline {

// The open-world mode manager as the level flow sees it: whether one is alive, its bus and its
// level list. The mode's own level building derives from this.
class OpenWorldManager : public bl::Component {
public:
    static bl::Handle<OpenWorldManager> instance;

    bl::ObjectHandle player;
    std::vector<LevelInfo> openWorldLevelInFo;

protected:
    OpenWorldManager() = default;
};

}  // namespace busline
