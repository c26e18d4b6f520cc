#pragma once

#include <glm/gtc/quaternion.hpp>

namespace busline {

// Which way a steered wheel points, from its turn under the bus: 1 to the right (+x), -1 to
// the left, 0 straight on (within a few degrees). Read from the axle, which a rolling wheel's
// spin leaves where it is, so the answer holds however far the wheel has rolled.
int steeredSide(glm::quat wheelLocalRotation);

// Whether an indicator lamp on that side (1 right, -1 left) is lit at that moment of real
// time: the lamps of the side the wheels point to flash, 0.4 s on, 0.4 s off.
bool indicatorLit(int lampSide, int steered, double realSeconds);

}  // namespace busline
