/*
 * Times whole engine frames, each one fixed step long, over a small world built in code rather
 * than loaded from content. The helper turns point lists into looping paths, whose handles feed
 * the traffic manager that the spawner in turn refers to. The world is set up and run in before
 * timing starts, so neither is measured.
 */
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/TrafficManager.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WaypointPath.h"

namespace {

using namespace bl;

// Points become children P0, P1 and so on, in list order.
Object* lane(Scene& scene, const std::string& name, const std::vector<glm::vec3>& points) {
    Object* path = scene.create(name);
    path->add<WaypointPath>()->loop = true;
    for (size_t i = 0; i < points.size(); ++i) {
        scene.create("P" + std::to_string(i), path)->setLocalPosition(points[i]);
    }
    return path;
}

// One physics step of a bus circling on a road while 8 AI cars drive two loops of lanes.
void BM_PhysicsStepBusAndTraffic(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.activeScene();
    scene.create("Road")->add<MeshCollider>()->setPlane({1000, 1000});

    Object* bus = scene.create("Bus");
    bus->setTag("Player");
    bus->setLocalPosition({0, 0, -200});
    auto* body = bus->add<RigidBody>();
    body->mass = 12000;
    body->centerOfMassOffset = {0, 1, 0};
    auto* chassis = bus->add<BoxCollider>();
    // Height 2.8 centred on 1.9 spans 0.5 to 3.3, leaving clearance above the road.
    chassis->setCenter({0, 1.9f, 0});
    chassis->setSize({2.5f, 2.8f, 12});
    auto* vehicle = bus->add<VehicleController>();
    vehicle->setInput(0.3f, 0, 0.4f, 0);

    Object* traffic = scene.create("Traffic");
    auto* manager = traffic->add<TrafficManager>();
    manager->carLimit = 8;
    // The two loops run in opposite directions.
    manager->lanes = {
        lane(scene, "North", {{-150, 0, 0}, {150, 0, 0}, {150, 0, 150}, {-150, 0, 150}})->handle(),
        lane(scene, "South", {{-150, 0, -4}, {-150, 0, 154}, {154, 0, 154}, {154, 0, -4}})
            ->handle()};
    Object* spawner = scene.create("Spawner");
    spawner->add<TrafficSpawner>()->manager = traffic->handle();

    // Passing exactly the fixed step keeps each frame to one step's worth of time; a longer frame
    // would change what an iteration measures.
    const double step = engine.clock().fixedStep;
    for (int i = 0; i < 100; ++i)
        engine.runFrame(step);  // cars spawned, bus under way
    for (auto _ : state)
        engine.runFrame(step);
    // Both counters are end-of-run values, not averages.
    state.counters["cars"] = double(manager->carCount());
    state.counters["busKmh"] = vehicle->speedKmh();
}
BENCHMARK(BM_PhysicsStepBusAndTraffic);

}  // namespace
