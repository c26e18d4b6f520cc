#pragma once

#include <cstdint>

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

    static constexpr const char* SELECTEDBUS = "selectedTractor";
    static constexpr const char* isBusLocked = "istractorLocked";
    static constexpr const char* COINS = "TotalCash";
};

}  // namespace busline
