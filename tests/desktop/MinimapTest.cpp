#include <gtest/gtest.h>

#include "app/desktop/Minimap.h"

namespace busline {
namespace {

// A map 200 m across on a 100-pixel square at (10, 20): north is up, east is right, and the
// bus's place is the middle.
TEST(Minimap, PlacesTheGroundNorthUpRoundTheBus) {
    const glm::vec3 bus(50, 0, -30);
    const glm::vec2 low(10, 20), high(110, 120);
    struct Case {
        const char* where;
        glm::vec3 ground;
        glm::vec2 screen;
    };
    const Case cases[] = {
        {"the bus", bus, {60, 70}},
        {"100 m north", bus + glm::vec3(0, 0, 100), {60, 20}},
        {"100 m east", bus + glm::vec3(100, 0, 0), {110, 70}},
        {"50 m south-west", bus + glm::vec3(-50, 3, -50), {35, 95}},
    };
    for (const Case& c : cases) {
        const glm::vec2 p = Minimap::onMap(c.ground, bus, 200, low, high);
        EXPECT_NEAR(p.x, c.screen.x, 1e-4) << c.where;
        EXPECT_NEAR(p.y, c.screen.y, 1e-4) << c.where;
    }
}

}  // namespace
}  // namespace busline
