#include "modes/GameManagerOffRoad.h"

namespace busline {

bl::Handle<GameManagerOffRoad> GameManagerOffRoad::instance;

}  // namespace busline
