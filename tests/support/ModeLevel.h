/*
 * Builds one mode's level in memory and lets a test drive it frame by frame. The constructor
 * writes the chosen level and player to the static CommonInfo, then fills a scene that stays in
 * `pending`, so a test can still add objects through `s` and the public pointers. start() moves
 * that scene into the engine; handOver() calls start() itself and goes on to a driving bus. After
 * that run() passes the time, and active() and vehicle() read the outcome.
 */
#pragma once

#include <memory>
#include <string>

#include "hud/TimeManager.h"
#include "hud/UiManager.h"
#include "modes/GameManager.h"
#include "modes/GameManagerOffRoad.h"
#include "modes/OpenWorldManager.h"
#include "modes/ParkingManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "rules/Player_Script.h"
#include "startup/GameClasses.h"
#include "state/CommonInfo.h"
#include "support/SceneBuilder.h"

namespace busline::testing {

// The managers name their level list differently; these overloads let the one constructor template
// fill it. Another manager type needs its own overload here before ModeLevel can be built with it.
inline std::vector<LevelInfo>& levelList(GameManager& m) { return m.cityModeLevelInfo; }
inline std::vector<LevelInfo>& levelList(ParkingManager& m) { return m.parkingModeLevelInfo; }
inline std::vector<LevelInfo>& levelList(GameManagerOffRoad& m) { return m.offRoadLevelInfo; }
inline std::vector<LevelInfo>& levelList(OpenWorldManager& m) { return m.openWorldLevelInFo; }

// A level scene of one mode built in code: the flow controller with its panels, a timer with
// its labels, the mode manager with `levels` level records and two garage buses. Nothing is
// loaded from files, so each test sees exactly the objects it names.
template <class Manager>
class ModeLevel : private SceneBuilder {
public:
    explicit ModeLevel(int level = 0, int player = 0, int levels = 12) {
        auto& registry = engine.addSystem(std::make_unique<bl::Registry>());
        registerGameClasses(registry);
        // Set before the manager is created. Both are static and outlive this object, so each new
        // ModeLevel overwrites what the last test left. The mode is not set here; CityLevel does
        // that.
        CommonInfo::currentLevel = level;
        CommonInfo::currentPlayer = player;

        auto scene = std::make_unique<bl::Scene>(engine, "Level", 4);
        s = scene.get();
        hud = s->create("HUD");
        ui = add<UiManager>(hud);
        ui->blackScreen = panel("BlackScreen");
        ui->blackAnimation = panel("BlackAnimation");
        ui->pauseGame = panel("Pause");
        ui->completeGame = panel("Complete");
        ui->victoryPanel = panel("Victory");
        ui->FailPanel = panel("Fail");
        ui->instruction = panel("Instruction");
        ui->vehicleControlsCanvas = panel("Controls");
        ui->engStartBtn = panel("EngineStart");
        ui->skipButton = panel("Skip");
        ui->loading = panel("Loading");
        ui->sadPanel = panel("Sad");
        // The arrows and the wheel are switched off themselves as well as sitting under the
        // controls panel, so showing that panel alone does not make them active in the hierarchy.
        ui->arrow = panel("Arrows", ui->vehicleControlsCanvas.get());
        ui->steer = panel("Wheel", ui->vehicleControlsCanvas.get());
        ui->Bg_Music = add<bl::AudioSource>(s->create("Music", hud));
        ui->StartingSound = add<bl::AudioSource>(s->create("EngineSound", hud));

        bl::Object* timerObject = s->create("Timer", hud);
        timer = add<TimeManager>(timerObject);
        timer->remainingTimeText = label("Remaining");
        timer->totalTimeText = label("Total");
        timer->bestTimeText = label("Best");
        timer->completionTotalTimeText = label("DoneTotal", ui->completeGame.get());
        timer->completionRemainingTimeText = label("DoneRemaining", ui->completeGame.get());
        timer->completionBestTimeText = label("DoneBest", ui->completeGame.get());

        manager = add<Manager>(s->create("Manager"));
        manager->mainCam = add<bl::Camera>(s->create("MainCamera"));
        manager->mainCam->setEnabled(false);
        manager->trafficManager = inactive("TrafficManager");
        manager->trafficSpawn = inactive("TrafficSpawn");
        bl::Object* buses = s->create("Buses");
        for (int i = 0; i < 2; ++i)
            manager->players.push_back(bus("Bus " + std::to_string(i), buses));
        // Garage entries 0 and 1 are buses and entry 2 is null, so loops over `players` must test
        // the entry first, as the one below does.
        manager->players.push_back(nullptr);  // an empty garage slot
        bl::Object* finishes = s->create("Finish Spots");
        for (int i = 0; i < levels; ++i) {
            std::string n = std::to_string(i);
            bl::Object* root = inactive("Level " + n).get();
            LevelInfo info;
            info.level = root;
            // This bus is off and so is its level root above it: both have to be switched on
            // before active() reports it.
            info.player = bus("Own bus " + n, root);
            info.startCutScene = inactive("Opening " + n);
            info.endCutScene = inactive("Ending " + n);
            bl::Object* start = s->create("Start " + n, root);
            // Level i starts at local x = 10 * i, z = 5 and finishes at the same x, z = 500. Level
            // 3 runs from (30, 0, 5) to (30, 0, 500), so no two levels share a spot and a mixed-up
            // index shows.
            start->setLocalPosition({float(i) * 10, 0, 5});
            info.playerPosition = start;
            // The list stores a copy, so `info` has to be complete by now.
            levelList(*manager).push_back(info);
            bl::Object* spot = s->create("Spot " + n, finishes);
            spot->setLocalPosition({float(i) * 10, 0, 500});
            finishSpots.push_back(spot);
        }
        // Compiled only for a manager that has showObjects; such a manager must have skipObject
        // too. The five show objects start off, while the skip objects, one per level, stay on.
        if constexpr (requires { manager->showObjects; }) {
            for (int i = 0; i < 5; ++i)
                manager->showObjects.push_back(inactive("Show " + std::to_string(i)));
            for (int i = 0; i < levels; ++i)
                manager->skipObject.push_back(s->create("SkipObj " + std::to_string(i)));
        }
        for (auto& b : manager->players) {
            // Only the garage buses receive the finish spots; the levels' own buses do not.
            // `template` is required because the type of `b` depends on Manager.
            if (auto* script = b ? b->template get<Player_Script>() : nullptr)
                script->player_Position = finishSpots;
        }
        pending = std::move(scene);
    }

    // Makes the scene live: creation of everything, then first frames with the next frame.
    void start() {
        // This empties `pending`, so it works once per object: call either start() or handOver(),
        // not both. The frame of zero length runs the first frame without advancing the time.
        engine.setActiveScene(std::move(pending));
        engine.runFrame(0);
    }

    // Starts the level, skips its opening and starts the engine: the bus is driving and its
    // controls are on screen.
    void handOver() {
        start();
        manager->Skip();
        // Managers differ in the name of the engine button's method; the one that exists is picked
        // at compile time.
        if constexpr (requires { manager->EngineStartButton(); }) {
            manager->EngineStartButton();
        } else {
            manager->EngineStartBtn();
        }
        // At the default frame length this is 93 frames.
        run(3.1);
        // The controls are switched on by hand, so finding them visible right after handOver()
        // says nothing about the game's own flow.
        ui->vehicleControlsCanvas->setActive(true);
    }

    // Splits the time into full frames and a shorter last one: run(0.1, 0.04) steps 0.04, 0.04 and
    // 0.02. Zero or negative seconds run no frame. The 1e-9 limit keeps a rounding remainder from
    // adding an extra frame.
    void run(double seconds, double frame = 1.0 / 30) {
        double left = seconds;
        while (left > 1e-9) {
            double step = left < frame ? left : frame;
            engine.runFrame(step);
            left -= step;
        }
    }

    bool active(const bl::ObjectHandle& o) const { return o && o->activeInHierarchy(); }
    // Null both for an empty handle and for an object without a controller.
    bl::VehicleController* vehicle(const bl::ObjectHandle& bus) const {
        return bus ? bus->get<bl::VehicleController>() : nullptr;
    }

    // Keep this above `pending`: members are destroyed in reverse order, so a scene that was never
    // started goes before the engine it was built with.
    bl::Engine engine;
    using SceneBuilder::s;
    // These pointers own nothing; they point into the scene and are good only while it lives.
    bl::Object* hud = nullptr;
    UiManager* ui = nullptr;
    TimeManager* timer = nullptr;
    Manager* manager = nullptr;
    std::vector<bl::ObjectHandle> finishSpots;

private:
    // HUD panels start switched off; labels sit on the HUD unless given a parent.
    bl::ObjectHandle panel(const std::string& name, bl::Object* parent = nullptr) {
        // The base class would put an object without a parent at the scene root, hence the switch
        // to `hud`.
        return SceneBuilder::inactive(name, parent ? parent : hud);
    }
    bl::ObjectHandle inactive(const std::string& name) { return SceneBuilder::inactive(name); }
    bl::Handle<bl::Text> label(const std::string& name, bl::Object* parent = nullptr) {
        return SceneBuilder::label(name, parent ? parent : hud);
    }
    bl::ObjectHandle bus(const std::string& name, bl::Object* parent) {
        bl::Object* o = s->create(name, parent);
        o->setTag("Player");
        o->setActive(false);
        add<bl::RigidBody>(o);
        add<bl::VehicleController>(o)->engineRunning = false;  // as the city scene has it
        add<bl::Animator>(o);
        add<Player_Script>(o);
        return o;
    }

    // Owns the scene until start() and is null afterwards; `s` still points to the same scene.
    std::unique_ptr<bl::Scene> pending;
};

// A city level, with the manager under the name the city tests use.
class CityLevel : public ModeLevel<GameManager> {
public:
    // The base constructor has already built the level, so `manager` is set here. The mode is
    // written after the build but before start() makes the scene live.
    explicit CityLevel(int level = 0, int player = 0) : ModeLevel(level, player) {
        CommonInfo::currentMode = Modes::CityMode;
        city = manager;
    }

    GameManager* city = nullptr;
};

}  // namespace busline::testing
