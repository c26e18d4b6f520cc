#pragma once

#include <cstdint>

namespace busline {

// The scripted-city level selection screen. Its level index lives for the whole run: the
// screen's buttons set it and the scripted city advances it.
class LevelSelection {
public:
    static int32_t Level;
};

}  // namespace busline
