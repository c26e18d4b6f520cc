#pragma once

#include <cstdint>

namespace busline {

// The four game modes, stored as a 32-bit integer.
enum class Modes : int32_t {
    CityMode = 0,
    ParkingMode = 1,
    OpenWorld = 2,
    OffRoad = 3,
};

}  // namespace busline
