#include "menu/LevelSelection.h"

namespace busline {

int32_t LevelSelection::Level = 0;

}  // namespace busline
