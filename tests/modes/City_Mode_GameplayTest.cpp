#include <gtest/gtest.h>

#include <memory>

#include "menu/LevelSelection.h"
#include "modes/City_Mode_Gameplay.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/device/Screen.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyStore.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/FollowCamera.h"
#include "startup/GameClasses.h"

namespace busline {
namespace {

// A scripted-city scene built in code with every object the sequences switch.
struct ScriptedCity {
    explicit ScriptedCity(int level) {
        LevelSelection::Level = level;
        registerGameClasses(engine.addSystem(std::make_unique<bl::Registry>()));
        auto scene = std::make_unique<bl::Scene>(engine, "Scripted", 8);
        auto hidden = [&](const char* name) {
            bl::Object* o = scene->create(name);
            o->setActive(false);
            return o;
        };
        bl::Object* root = scene->create("Scripted City");
        city = bl::Registry::attach<City_Mode_Gameplay>(*root);
        bus = hidden("Bus");
        bus->add<bl::RigidBody>()->isKinematic = true;
        door = bus->add<bl::Animator>();
        city->Player = bus;
        city->Door = door->handle<bl::Animator>();
        city->Nature = hidden("Nature");
        bl::Object* cam = scene->create("Camera");
        cam->add<bl::FollowCamera>();
        cam->add<bl::Camera>();
        city->Vehicle_Camera_Control = cam;
        city->Vehicle_Camera = cam;
        city->Vehicle_Car_Controls = hidden("Controls");
        city->Start_Button = hidden("Start");
        for (int i = 0; i < 2; ++i) {
            city->Level_No.push_back(hidden("Title"));
            city->Cut_Scene.push_back(hidden("Opening"));
            city->End_Scene.push_back(hidden("Ending"));
            city->Canvase_Panel.push_back(hidden("Panel"));
        }
        city->OpenThings.push_back(hidden("Open Things"));
        city->SL_0.push_back(scene->create("Level 0 Signs"));
        for (int i = 0; i < 5; ++i) {
            bl::Object* spot = scene->create("Spot");
            spot->setPosition({10.0f * static_cast<float>(i), 0, 0});
            city->Player_Start_0.push_back(spot);
        }
        city->Sky_M.zenith = {0.2f, 0.1f, 0.4f, 1};
        pending = std::move(scene);
    }
    void start() {
        engine.setActiveScene(std::move(pending));
        engine.runFrame(0);
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05)
            engine.runFrame(0.05);
    }
    static bool on(const bl::ObjectHandle& o) { return o && o->activeSelf(); }
    bool doorOpen() const { return door->getBool("open"); }
    bool cameraOn() const { return city->Vehicle_Camera->get<bl::Camera>()->enabled(); }

    bl::Engine engine;
    City_Mode_Gameplay* city = nullptr;
    bl::Object* bus = nullptr;
    bl::Animator* door = nullptr;
    std::unique_ptr<bl::Scene> pending;
};

TEST(ScriptedCityOpening, LevelZeroOpensTheDoorAt46AndHandsOverNineSecondsLater) {
    ScriptedCity s(0);
    s.start();
    EXPECT_TRUE(s.on(s.city->Nature));
    EXPECT_TRUE(s.on(s.city->Level_No[0]));
    EXPECT_TRUE(s.on(s.city->Cut_Scene[0]));
    EXPECT_TRUE(s.bus->activeSelf());
    EXPECT_FLOAT_EQ(s.bus->position().x, 0);
    EXPECT_FALSE(s.cameraOn());
    EXPECT_EQ(s.engine.need<bl::Screen>().sleepTimeout(), bl::Screen::kNeverSleep);
    ASSERT_TRUE(s.engine.need<bl::Sky>().material());
    EXPECT_EQ(s.engine.need<bl::Sky>().material()->zenith, s.city->Sky_M.zenith);
    auto* follow = s.city->Vehicle_Camera_Control->get<bl::FollowCamera>();
    EXPECT_EQ(follow->distance, 10);
    EXPECT_EQ(follow->height, 3);
    EXPECT_EQ(follow->pitch, 10);
    s.run(45.9);
    EXPECT_FALSE(s.doorOpen());
    s.run(0.2);
    EXPECT_TRUE(s.doorOpen());
    s.run(8.8);
    EXPECT_TRUE(s.doorOpen());
    EXPECT_FALSE(s.on(s.city->Start_Button));
    s.run(0.2);
    EXPECT_FALSE(s.doorOpen());
    EXPECT_TRUE(s.on(s.city->Start_Button));
    EXPECT_FALSE(s.on(s.city->Cut_Scene[0]));
    EXPECT_TRUE(s.on(s.city->OpenThings[0]));
    EXPECT_TRUE(s.cameraOn());
}

TEST(ScriptedCityOpening, LevelOneHasTheDoorOpenFromTheStartUntil14Point3) {
    ScriptedCity s(1);
    s.start();
    EXPECT_TRUE(s.doorOpen());
    EXPECT_TRUE(s.on(s.city->Level_No[1]));
    EXPECT_TRUE(s.on(s.city->Cut_Scene[1]));
    EXPECT_FLOAT_EQ(s.bus->position().x, 30);
    s.run(14.2);
    EXPECT_TRUE(s.doorOpen());
    EXPECT_FALSE(s.on(s.city->Start_Button));
    s.run(0.2);
    EXPECT_FALSE(s.doorOpen());
    EXPECT_TRUE(s.on(s.city->Start_Button));
    EXPECT_FALSE(s.on(s.city->Cut_Scene[1]));
    EXPECT_FALSE(s.on(s.city->OpenThings[0]));
    EXPECT_TRUE(s.cameraOn());
}

TEST(ScriptedCityOpening, OtherLevelsRunNoOpening) {
    ScriptedCity s(2);
    s.start();
    s.run(60);
    EXPECT_FALSE(s.on(s.city->Start_Button));
    EXPECT_FALSE(s.bus->activeSelf());
    EXPECT_EQ(s.engine.store().readInt("UnlockLevel_12", 0), 1);
}

TEST(ScriptedCityOpening, TestingPlaysTheTestLevelAndMarksItStarted) {
    ScriptedCity s(0);
    s.city->testing = true;
    s.city->levelTest = 1;
    s.start();
    EXPECT_EQ(LevelSelection::Level, 1);
    EXPECT_TRUE(s.doorOpen());
    EXPECT_EQ(s.engine.store().readInt("UnlockLevel_11", 0), 1);
    EXPECT_FALSE(s.engine.store().has("UnlockLevel_10"));
}

TEST(ScriptedCityOpening, StoredControlChoosesTheDrivingControls) {
    struct Case {
        int stored;
        bool present;
        bl::DrivingMode before, after;
    } cases[] = {
        {0, false, bl::DrivingMode::TouchButtons, bl::DrivingMode::SteeringWheel},
        {0, true, bl::DrivingMode::Tilt, bl::DrivingMode::SteeringWheel},
        {1, true, bl::DrivingMode::SteeringWheel, bl::DrivingMode::TouchButtons},
        {7, true, bl::DrivingMode::Tilt, bl::DrivingMode::Tilt},
    };
    for (const Case& c : cases) {
        ScriptedCity s(0);
        if (c.present) s.engine.store().writeInt("MyControl", c.stored);
        bl::DrivingControls::select(s.engine, static_cast<int>(c.before));
        s.start();
        EXPECT_EQ(bl::DrivingControls::mode(s.engine), c.after) << c.stored;
    }
}

TEST(ScriptedCityPlay, StartButtonReleasesTheBus) {
    ScriptedCity s(1);
    s.start();
    s.run(14.5);
    s.city->Engine_Start();
    EXPECT_FALSE(s.bus->get<bl::RigidBody>()->isKinematic);
    EXPECT_FALSE(s.on(s.city->Start_Button));
    EXPECT_TRUE(s.on(s.city->Vehicle_Car_Controls));
}

TEST(ScriptedCityPlay, ClosingHoldsTheBusAtTheEndThenShowsTheEndPanel) {
    struct Case {
        int level;
        float endX;
        double seconds;
    } cases[] = {{0, 20, 10}, {1, 40, 9}};
    for (const Case& c : cases) {
        ScriptedCity s(c.level);
        s.start();
        s.run(60);
        s.city->Engine_Start();
        s.city->PlayFinal();
        EXPECT_FALSE(s.on(s.city->SL_0[0]));
        EXPECT_TRUE(s.doorOpen());
        EXPECT_FLOAT_EQ(s.bus->position().x, c.endX);
        EXPECT_TRUE(s.bus->get<bl::RigidBody>()->isKinematic);
        EXPECT_FALSE(s.on(s.city->Vehicle_Car_Controls));
        const size_t level = static_cast<size_t>(c.level);
        EXPECT_TRUE(s.on(s.city->End_Scene[level]));
        s.run(c.seconds - 0.1);
        EXPECT_FALSE(s.on(s.city->Canvase_Panel[1])) << c.level;
        s.run(0.2);
        EXPECT_FALSE(s.on(s.city->End_Scene[level]));
        EXPECT_TRUE(s.on(s.city->Canvase_Panel[1])) << c.level;
        EXPECT_TRUE(s.doorOpen());
    }
}

TEST(ScriptedCityPlay, ClosingLevelZeroOpensLevelOneOnTheSelectionScreen) {
    ScriptedCity s(0);
    s.start();
    s.city->PlayFinal();
    s.run(10.1);
    EXPECT_EQ(s.engine.store().readInt("UnlockLevel1", 0), 1);
    ScriptedCity last(1);
    last.start();
    last.city->PlayFinal();
    last.run(9.1);
    EXPECT_FALSE(last.engine.store().has("UnlockLevel2"));
}

TEST(ScriptedCityPlay, NextAdvancesTheLevelOnlyBeforeTheLast) {
    ScriptedCity s(0);
    s.start();
    s.city->Canvase_Panel[1]->setActive(true);
    s.city->Next();
    EXPECT_EQ(LevelSelection::Level, 1);
    EXPECT_FALSE(s.on(s.city->Canvase_Panel[1]));
    s.city->Next();
    EXPECT_EQ(LevelSelection::Level, 1);
}

}  // namespace
}  // namespace busline
