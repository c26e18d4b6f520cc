#include "modes/ParkingManager.h"

namespace busline {

bl::Handle<ParkingManager> ParkingManager::instance;

}  // namespace busline
