#include "app/desktop/Indicators.h"

#include <cmath>

namespace busline {

namespace {
constexpr float kStraight = 0.08f;  // sine of the smallest turn that counts
constexpr double kFlashPeriod = 0.8;
}  // namespace

int steeredSide(glm::quat wheelLocalRotation) {
    // A turn towards +x carries the axle's +x end backwards (towards -z).
    const float side = -(wheelLocalRotation * glm::vec3(1, 0, 0)).z;
    if (std::abs(side) <= kStraight) return 0;
    return side > 0 ? 1 : -1;
}

bool indicatorLit(int lampSide, int steered, double realSeconds) {
    return steered != 0 && lampSide == steered &&
           std::fmod(realSeconds, kFlashPeriod) < kFlashPeriod / 2;
}

}  // namespace busline
