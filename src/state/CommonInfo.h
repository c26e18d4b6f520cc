#pragma once

#include <cstdint>
#include <string>

#include "state/Modes.h"

namespace busline {

// The choices the menus carry into the level scenes. Lives for the whole run, never reset.
class CommonInfo {
public:
    CommonInfo() = delete;

    static Modes currentMode;
    static int32_t currentLevel;
    static int32_t currentPlayer;
    static int32_t coins;

    // Setters of the console: a mode outside the four, a negative bus index and a level outside
    // the list of the mode being played are refused with the reason.
    static std::string setCurrentMode(Modes mode);
    static std::string setCurrentLevel(int32_t level);
    static std::string setCurrentPlayer(int32_t player);

    static constexpr const char* SELECTEDBUS = "selectedTractor";
    static constexpr const char* isBusLocked = "istractorLocked";
    static constexpr const char* COINS = "TotalCash";
};

}  // namespace busline
