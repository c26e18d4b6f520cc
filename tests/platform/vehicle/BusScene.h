#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/Waypoint.h"
#include "platform/vehicle/WaypointPath.h"

namespace bl::testing {

inline constexpr double kFrame = 1.0 / 30.0;

// A flat road and a 12 t bus on it, built as the game's scenes build them: origin at road
// level, chassis box above the wheels, six wheel objects, tagged "Player".
struct BusScene {
    explicit BusScene(glm::vec3 at = {0, 0, 0}, float headingDegrees = 0) {
        Object* ground = engine.activeScene().create("Road");
        ground->add<MeshCollider>()->setPlane({4000, 4000});

        bus = engine.activeScene().create("Bus");
        bus->setTag("Player");
        bus->setLocalPosition(at);
        bus->setLocalRotation(glm::angleAxis(glm::radians(headingDegrees), glm::vec3(0, 1, 0)));
        body = bus->add<RigidBody>();
        body->mass = 12000;
        body->centerOfMassOffset = {0, 1.0f, 0};
        auto* chassis = bus->add<BoxCollider>();
        chassis->setCenter({0, 1.9f, 0});
        chassis->setSize({2.5f, 2.8f, 12});
        vehicle = bus->add<VehicleController>();
        const float y = 0.38f;
        const glm::vec3 wheelSpots[] = {{-1.05f, y, 3.3f}, {1.05f, y, 3.3f}, {-1.1f, y, -2.7f},
                                        {-0.8f, y, -2.7f}, {0.8f, y, -2.7f}, {1.1f, y, -2.7f}};
        int n = 0;
        for (const glm::vec3& spot : wheelSpots) {
            Object* wheel = engine.activeScene().create("Wheel" + std::to_string(n++), bus);
            wheel->setLocalPosition(spot);
            vehicle->wheels.push_back(wheel->handle());
        }
    }

    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            engine.runFrame(kFrame);
    }
    // Runs until the condition holds; the game seconds it took, or -1 past the limit.
    double runUntil(const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit; t += kFrame) {
            if (done()) return t;
            engine.runFrame(kFrame);
        }
        return done() ? limit : -1;
    }
    // Full throttle until the bus reaches this speed; false if it never does.
    bool speedUpTo(float kmh) {
        vehicle->setInput(1, 0, 0, 0);
        const bool reached = runUntil([&] { return vehicle->speedKmh() >= kmh; }, 60) >= 0;
        vehicle->setInput(0, 0, 0, 0);
        return reached;
    }
    // Distance on the ground from where the bus was.
    float groundDistance(const glm::vec3& from) const {
        const glm::vec3 d = bus->position() - from;
        return glm::length(glm::vec2(d.x, d.z));
    }

    // A path object with waypoints at the given ground points.
    Object* path(const std::string& name, const std::vector<glm::vec3>& points, bool loop = false) {
        Object* p = engine.activeScene().create(name);
        p->add<WaypointPath>()->loop = loop;
        int n = 0;
        for (const glm::vec3& point : points) {
            Object* w = engine.activeScene().create("P" + std::to_string(n++), p);
            w->setLocalPosition(point);
        }
        return p;
    }

    Engine engine;
    Object* bus = nullptr;
    RigidBody* body = nullptr;
    VehicleController* vehicle = nullptr;
};

}  // namespace bl::testing
