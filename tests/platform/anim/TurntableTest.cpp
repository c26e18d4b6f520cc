#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Turntable.h"
#include "platform/core/Engine.h"

namespace bl {
namespace {

float headingDegrees(const Object& o) {
    glm::vec3 f = o.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// The garage turns its bus while the menu has the game's time stopped, so the turn keeps to real
// seconds.
TEST(Turntable, TurnsByRealTimeWhateverTheTimeScale) {
    Engine engine;
    Object* stand = engine.activeScene().create("Stand");
    stand->add<Turntable>()->degreesPerSecond = 20;
    engine.setTimeScale(0);
    for (int i = 0; i < 30; ++i)
        engine.runFrame(0.05);  // 1.5 s
    EXPECT_NEAR(headingDegrees(*stand), 30, 0.5);
    stand->get<Turntable>()->setEnabled(false);
    engine.runFrame(1);
    EXPECT_NEAR(headingDegrees(*stand), 30, 0.5);
}

}  // namespace
}  // namespace bl
