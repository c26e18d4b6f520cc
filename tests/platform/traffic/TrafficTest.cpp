/*
 * Runs a bus scene with lanes, a traffic manager and a car spawner for simulated seconds, then
 * compares where the cars are, how far along their lane they have come and how fast they go. A
 * test first adds lanes and sets limits, then activates the spawner, runs the engine and reads the
 * cars back from the spawner's children. The checks cover starting and stopping, queueing,
 * sleeping far from the bus, looping, leaving an open lane and the look of the cars. Each scene
 * has its own manager and spawner, so two scenes can run side by side for comparison.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../vehicle/BusScene.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficManager.h"
#include "platform/traffic/TrafficSpawner.h"

namespace bl {
namespace {

using testing::BusScene;
using testing::kFrame;

// The bus's scene with a traffic manager and spawner, and lanes added by each test.
struct TrafficScene : BusScene {
    explicit TrafficScene(glm::vec3 busAt, float busHeading = 0) : BusScene(busAt, busHeading) {
        managerObject = engine.activeScene().create("Traffic");
        manager = managerObject->add<TrafficManager>();
        spawnerObject = engine.activeScene().create("Spawner");
        // The spawner starts inactive so that a test can add lanes and set the car limit before
        // the first car appears.
        spawnerObject->setActive(false);
        spawner = spawnerObject->add<TrafficSpawner>();
        spawner->manager = managerObject->handle();
    }
    void addLane(const std::vector<glm::vec3>& points, bool loop) {
        // The name uses the number of lanes so far, giving Lane0, Lane1 and so on, and the manager
        // keeps a handle to the path and not a pointer.
        manager->lanes.push_back(
            path("Lane" + std::to_string(manager->lanes.size()), points, loop)->handle());
    }
    std::vector<TrafficCar*> cars() const {
        std::vector<TrafficCar*> out;
        for (const auto& child : spawnerObject->children()) {
            // A car being removed can still be among the children for a while, so it is left out
            // here. The pointers returned are raw, so fetch them again once cars may have left.
            if (!child->dying()) out.push_back(child->get<TrafficCar>());
        }
        return out;
    }
    std::vector<glm::vec3> carPositions() const {
        std::vector<glm::vec3> out;
        for (TrafficCar* car : cars())
            out.push_back(car->object().position());
        return out;
    }

    Object* managerObject = nullptr;
    TrafficManager* manager = nullptr;
    Object* spawnerObject = nullptr;
    TrafficSpawner* spawner = nullptr;
};

// Pairs positions by index, so both lists must hold the same cars in the same order. With no pairs
// the result is 1e9, which passes any lower bound, so check the number of cars first.
float leastMovement(const std::vector<glm::vec3>& before, const std::vector<glm::vec3>& after) {
    float least = 1e9f;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        least = std::min(least, glm::distance(before[i], after[i]));
    }
    return least;
}

// Also pairs by index, and gives 0 when there are no pairs.
float mostMovement(const std::vector<glm::vec3>& before, const std::vector<glm::vec3>& after) {
    float most = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        most = std::max(most, glm::distance(before[i], after[i]));
    }
    return most;
}

TEST(TrafficTest, CarsMoveOnlyWhileTheManagerIsActive) {
    TrafficScene s({0, 0, -300});
    // The lane is a closed rectangle around z = 0 to 40, and the bus stands at z = -300, out of
    // the cars' way.
    s.addLane({{-50, 0, 0}, {50, 0, 0}, {50, 0, 40}, {-50, 0, 40}}, true);
    s.manager->carLimit = 3;
    s.run(1);
    EXPECT_TRUE(s.cars().empty());  // the spawner is not active yet

    s.spawnerObject->setActive(true);
    s.run(1);
    ASSERT_EQ(s.cars().size(), 3u);
    auto before = s.carPositions();
    s.run(2);
    EXPECT_GT(leastMovement(before, s.carPositions()), 5.0f);

    s.managerObject->setActive(false);
    // One frame lets the change take effect before the positions are recorded, so the last
    // movement is not counted against the stopped cars.
    s.run(kFrame);
    before = s.carPositions();
    s.run(3);
    EXPECT_LT(mostMovement(before, s.carPositions()), 1e-4f);

    s.managerObject->setActive(true);
    s.run(2);
    // The comparison still starts from the positions recorded during the stop, so it shows the
    // same cars driving on from there.
    EXPECT_GT(leastMovement(before, s.carPositions()), 5.0f);

    s.spawnerObject->setActive(false);
    s.run(kFrame);
    // Deactivating the spawner takes its cars away, and the manager must have dropped them from
    // its count as well.
    EXPECT_TRUE(s.cars().empty());
    EXPECT_EQ(s.manager->carCount(), 0u);
}

TEST(TrafficTest, CarsQueueBehindTheBusWithoutTouchingIt) {
    // A straight lane along +x; the bus stands on it at x = 90, facing along it.
    TrafficScene s({90, 0, 0}, 90);
    s.addLane({{-100, 0, 0}, {100, 0, 0}}, false);
    s.manager->carLimit = 2;
    s.run(1);
    // The position is read after a second of simulation, so any movement in that time is not
    // mistaken for a push by a car.
    const glm::vec3 busAt = s.bus->position();
    s.spawnerObject->setActive(true);
    s.run(20);

    auto cars = s.cars();
    ASSERT_EQ(cars.size(), 2u);
    // The car farthest along the lane comes first, so cars[0] is the one directly behind the bus.
    std::sort(cars.begin(), cars.end(),
              [](TrafficCar* a, TrafficCar* b) { return a->distance > b->distance; });
    // Traffic drives towards +x, so a front is the position plus half the length and a rear is the
    // position minus it. With the bus at x = 90 its rear is at 84; a car 4 long at x = 79 would
    // have its front at 81, leaving a gap of 3.
    const float busRear = s.bus->position().x - 6;
    const float firstFront = cars[0]->object().position().x + cars[0]->length / 2;
    const float secondFront = cars[1]->object().position().x + cars[1]->length / 2;
    const float firstRear = cars[0]->object().position().x - cars[0]->length / 2;
    for (TrafficCar* car : cars)
        EXPECT_LT(car->speed, 0.01f);
    // The lower bound shows that the car keeps clear of the bus, and the upper one that it does
    // pull up close instead of stopping somewhere down the lane.
    EXPECT_GT(busRear - firstFront, 2.0f);
    EXPECT_LT(busRear - firstFront, s.manager->safeDistance + 1);
    EXPECT_GT(firstRear - secondFront, 2.0f);
    EXPECT_LT(firstRear - secondFront, s.manager->safeDistance + 1);
    EXPECT_LT(glm::distance(s.bus->position(), busAt), 0.05f);  // never pushed
}

TEST(TrafficTest, CarsFarFromTheBusSleepAndWakeWhereTheyWouldHaveBeen) {
    // One lane beside the bus and one a kilometre off; the same scene with every car kept
    // awake shows where the cars should be.
    const std::vector<glm::vec3> nearLane = {{-30, 0, 20}, {30, 0, 20}, {30, 0, 60}, {-30, 0, 60}};
    // Shifting a copy keeps the shape and length the same, so only the distance from the bus
    // differs between the lanes.
    std::vector<glm::vec3> farLane = nearLane;
    for (glm::vec3& p : farLane)
        p.x += 1000;
    TrafficScene s({0, 0, 0});
    TrafficScene awake({0, 0, 0});
    awake.manager->sleepDistance = 0;
    for (TrafficScene* scene : {&s, &awake}) {
        scene->addLane(nearLane, true);
        scene->addLane(farLane, true);
        scene->manager->carLimit = 2;
        scene->spawnerObject->setActive(true);
        // One frame is enough for the cars to appear, so their starting positions can be recorded
        // before the long run.
        scene->run(kFrame);
    }
    auto byLane = [](TrafficScene& scene) {
        auto cars = scene.cars();
        // Sorting by lane makes index 0 the near car and index 1 the far car in both scenes,
        // whatever order they were spawned in.
        std::sort(cars.begin(), cars.end(),
                  [](TrafficCar* a, TrafficCar* b) { return a->lane < b->lane; });
        return cars;
    };
    const auto cars = byLane(s);
    const auto reference = byLane(awake);
    ASSERT_EQ(cars.size(), 2u);
    ASSERT_EQ(reference.size(), 2u);
    TrafficCar* nearCar = cars[0];
    TrafficCar* farCar = cars[1];
    const glm::vec3 farStood = farCar->object().position();
    const glm::vec3 nearStood = nearCar->object().position();
    for (TrafficScene* scene : {&s, &awake})
        scene->run(5);

    EXPECT_FALSE(nearCar->asleep());
    EXPECT_GT(glm::distance(nearCar->object().position(), nearStood), 20.0f);
    EXPECT_TRUE(farCar->asleep());
    EXPECT_TRUE(farCar->object().get<RigidBody>()->asleep());
    // The object stays where it fell asleep while the car's distance goes on growing, so the two
    // no longer agree until it wakes.
    EXPECT_LT(glm::distance(farCar->object().position(), farStood), 1e-4f);
    // Asleep, it still counts its way along the lane as an awake car does.
    EXPECT_EQ(farCar->distance, reference[1]->distance);
    EXPECT_GT(farCar->distance, 30.0f);

    // The bus arrives by the far lane: that car wakes where it should be and drives on, and the
    // one it left falls asleep.
    for (TrafficScene* scene : {&s, &awake})
        scene->bus->setPosition({1000, 0, 0});
    for (TrafficScene* scene : {&s, &awake})
        scene->run(2);
    EXPECT_FALSE(farCar->asleep());
    EXPECT_FALSE(farCar->object().get<RigidBody>()->asleep());
    // On waking, the car must be placed where its counted distance puts it, not continue from
    // where it stood, which is over 20 m away.
    EXPECT_LT(glm::distance(farCar->object().position(), reference[1]->object().position()), 1e-3f);
    EXPECT_GT(glm::distance(farCar->object().position(), farStood), 20.0f);
    EXPECT_TRUE(nearCar->asleep());
    EXPECT_EQ(nearCar->distance, reference[0]->distance);
}

TEST(TrafficTest, CarsOnALoopGoRoundAndRound) {
    TrafficScene s({0, 0, -300});
    // The sides are 40 m each, so one lap is 160 m, the figure used in the checks below.
    s.addLane({{0, 0, 0}, {40, 0, 0}, {40, 0, 40}, {0, 0, 40}}, true);
    s.manager->carLimit = 1;
    s.spawnerObject->setActive(true);
    s.run(1);
    ASSERT_EQ(s.cars().size(), 1u);
    TrafficCar* car = s.cars()[0];
    float travelled = 0;
    float last = car->distance;
    for (int i = 0; i < 40 * 30; ++i) {
        s.engine.runFrame(kFrame);
        ASSERT_GE(car->distance, 0);
        ASSERT_LT(car->distance, 160);
        // Adding a lap before taking the remainder handles the jump back to the start: going from
        // 158 to 2 gives 2 - 158 + 160 = 4. Without a jump, 10 to 10.5 gives 160.5, which leaves
        // 0.5.
        travelled += std::fmod(car->distance - last + 160, 160.0f);
        last = car->distance;
    }
    // 30 km/h is about 8.33 m/s, so 40 s covers some 333 m against the 320 m of two laps.
    EXPECT_GT(travelled, 2 * 160.0f);  // 40 s at 30 km/h is two laps and more
    EXPECT_EQ(s.cars().size(), 1u);
}

TEST(TrafficTest, CarsLeaveAtTheEndOfAnOpenLaneAndNewOnesComeIn) {
    TrafficScene s({0, 0, -300});
    s.addLane({{0, 0, 0}, {60, 0, 0}}, false);
    s.manager->carLimit = 1;
    s.spawnerObject->setActive(true);
    s.run(1);
    ASSERT_EQ(s.cars().size(), 1u);
    // A handle is kept instead of a pointer because the car is expected to be gone later, and a
    // handle can still be tested then.
    const ObjectHandle first = s.cars()[0]->object().handle();
    s.run(10);  // 30 m of lane left at 30 km/h takes under 5 s
    EXPECT_FALSE(first);
    auto cars = s.cars();
    // The limit is 1, so a new car can only have come in after the first one left and freed its
    // place.
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_LT(cars[0]->distance, 40.0f);
}

TEST(TrafficTest, CarsTakeTheModelsAndColoursInTurnOrPlainBoxesWithoutModels) {
    TrafficScene s({0, 0, -300});
    s.addLane({{-50, 0, 0}, {50, 0, 0}, {50, 0, 40}, {-50, 0, 40}}, true);
    s.manager->carLimit = 3;
    // Three cars share two models, so the third must start again at the first. The colours are
    // red, blue and green, one for each car.
    s.spawner->models = {"car-hatch", "car-van"};
    s.spawner->colors = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}};
    s.spawnerObject->setActive(true);
    s.run(1);
    ASSERT_EQ(s.cars().size(), 3u);
    std::vector<std::string> models;
    std::vector<float> blues;
    for (TrafficCar* car : s.cars()) {
        const auto* drawn = car->object().get<ModelRenderer>();
        ASSERT_NE(drawn, nullptr);
        models.push_back(drawn->model);
        blues.push_back(drawn->color.b);
        EXPECT_TRUE(car->object().children().empty()) << "a modelled car has no box body";
    }
    EXPECT_EQ(models, (std::vector<std::string>{"car-hatch", "car-van", "car-hatch"}));
    // Only the blue part of each colour is compared, and for red, blue and green it is 0, 1 and 0.
    EXPECT_EQ(blues, (std::vector<float>{0, 1, 0}));

    // No models are set in this scene, so the car must be drawn by child objects instead of a
    // ModelRenderer.
    TrafficScene plain({0, 0, -300});
    plain.addLane({{-50, 0, 0}, {50, 0, 0}}, false);
    plain.manager->carLimit = 1;
    plain.spawnerObject->setActive(true);
    plain.run(1);
    ASSERT_EQ(plain.cars().size(), 1u);
    EXPECT_EQ(plain.cars()[0]->object().get<ModelRenderer>(), nullptr);
    EXPECT_FALSE(plain.cars()[0]->object().children().empty());
}

}  // namespace
}  // namespace bl
