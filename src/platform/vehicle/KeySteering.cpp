#include "platform/vehicle/KeySteering.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {

constexpr float kReachSpeed = 8;     // m/s at which a held key reaches half the lock
constexpr float kLeastReach = 0.2f;  // however fast, a key still turns the bus a little
constexpr float kRate = 1.6f;        // share a second at a standstill
constexpr float kRateSpeed = 5;      // m/s at which the swing is half as quick
constexpr float kCentring = 2.5f;    // share a second back towards the centre

}  // namespace

float KeySteering::reach(float speed) {
    const float v = std::abs(speed) / kReachSpeed;
    return std::max(kLeastReach, 1 / (1 + v * v));
}

float KeySteering::rate(float speed) { return kRate / (1 + std::abs(speed) / kRateSpeed); }

float KeySteering::update(int direction, float speed, float seconds) {
    const float dt = std::max(0.0f, seconds);
    const float target = static_cast<float>(std::clamp(direction, -1, 1)) * reach(speed);
    // Towards the centre (or over to the other side) goes at the centring rate.
    const bool returning = target == 0 || (target > 0) != (m_value > 0);
    const float step = (returning && m_value != 0 ? kCentring : rate(speed)) * dt;
    m_value += std::clamp(target - m_value, -step, step);
    return m_value;
}

}  // namespace bl
