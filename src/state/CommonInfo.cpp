#include "state/CommonInfo.h"

#include "state/LevelHost.h"

namespace busline {

Modes CommonInfo::currentMode = Modes::CityMode;
int32_t CommonInfo::currentLevel = 0;
int32_t CommonInfo::currentPlayer = 0;
int32_t CommonInfo::coins = 0;

std::string CommonInfo::setCurrentMode(Modes mode) {
    const int32_t n = static_cast<int32_t>(mode);
    if (n < 0 || n > 3) return "the modes are 0 city, 1 parking, 2 open world, 3 off-road";
    currentMode = mode;
    return {};
}

std::string CommonInfo::setCurrentLevel(int32_t level) {
    if (level < 0) return "levels are counted from 0";
    // While a level of the mode runs, its list is known: a level past its end cannot be played.
    if (const LevelHost* host = LevelHost::playing(currentMode);
        host && host->levelCount() > 0 && level >= host->levelCount()) {
        return "this mode has levels 0 to " + std::to_string(host->levelCount() - 1);
    }
    currentLevel = level;
    return {};
}

std::string CommonInfo::setCurrentPlayer(int32_t player) {
    if (player < 0) return "buses are counted from 0";
    currentPlayer = player;
    return {};
}

}  // namespace busline
