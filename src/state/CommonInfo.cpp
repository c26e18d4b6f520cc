#include "state/CommonInfo.h"

namespace busline {

Modes CommonInfo::currentMode = Modes::CityMode;
int32_t CommonInfo::currentLevel = 0;
int32_t CommonInfo::currentPlayer = 0;
int32_t CommonInfo::coins = 0;

}  // namespace busline
