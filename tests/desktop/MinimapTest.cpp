#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/Minimap.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"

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

// Four stops east of the bus at 10, 20, 30 and 40 m: the nearest one that would pay now is the
// target, not one that is closed for a visit or its cooldown, nor one of an inactive part.
TEST(Minimap, TheOpenWorldsTargetIsTheNearestStopThatPaysNow) {
    bl::Engine engine;
    bl::Scene& scene = engine.activeScene();
    std::vector<bl::ObjectHandle> stops;
    std::vector<bl::BoxCollider*> triggers;
    for (int k = 1; k <= 4; ++k) {
        bl::Object* o = scene.create("Stop " + std::to_string(k));
        o->setLocalPosition({10.0f * static_cast<float>(k), 0, 0});
        triggers.push_back(bl::Registry::attach<bl::BoxCollider>(*o));
        stops.push_back(o->handle());
    }
    engine.runFrame(0);
    auto target = [&] { return Minimap::nearestOpen(stops, {0, 0, 0}); };
    EXPECT_FLOAT_EQ(target()->x, 10) << "all open";
    triggers[0]->setEnabled(false);
    EXPECT_FLOAT_EQ(target()->x, 20) << "the first in its cooldown";
    stops[1]->setActive(false);
    EXPECT_FLOAT_EQ(target()->x, 30) << "the second switched off";
    triggers[2]->setEnabled(false);
    triggers[3]->setEnabled(false);
    EXPECT_FALSE(target()) << "none pays now";
}

}  // namespace
}  // namespace busline
