/*
 * Plays two scripted city levels by switching scene objects on and off on timers. The first frame
 * takes the level from LevelSelection::Level and starts its opening, which places the bus, shows a
 * cut-scene and then brings up the start button and the vehicle camera. Engine_Start releases the
 * bus to the player; PlayFinal later takes it back through closeLevel, which runs the end scene
 * and unlocks the following level. Next raises the shared level number and reloads the scene, so
 * the new level begins again at the first frame.
 */
#include "modes/City_Mode_Gameplay.h"

#include <algorithm>

#include "menu/LevelSelection.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Activation.h"
#include "platform/core/Engine.h"
#include "platform/device/Screen.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/FollowCamera.h"
#include "state/Keys.h"

namespace busline {

namespace {

// Entries of `Player_Start_0`: where each level starts and where its closing parks the bus.
constexpr size_t kLevel0Start = 0, kLevel0End = 2, kLevel1Start = 3, kLevel1End = 4;

// Null stands both for an index past the end and for an empty slot, so callers need a single test:
// in a list of two, index 2 gives null instead of reading past the end.
bl::Object* entry(const std::vector<bl::ObjectHandle>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

void setEntry(const std::vector<bl::ObjectHandle>& list, size_t i, bool active) {
    if (bl::Object* o = entry(list, i)) o->setActive(active);
}

}  // namespace

bl::Handle<City_Mode_Gameplay> City_Mode_Gameplay::current;

// The bound names need not match the members. Final_0 is bound to PlayFinal, which hands the
// closing sequence to start, whereas the member Final_0 only returns it.
void City_Mode_Gameplay::describe(bl::Table<City_Mode_Gameplay>& t) {
    t.field("levelTest", &City_Mode_Gameplay::levelTest)
        .field("Levelno", &City_Mode_Gameplay::Levelno)
        .field("testing", &City_Mode_Gameplay::testing)
        .field("Back_Music0", &City_Mode_Gameplay::Back_Music0)
        .field("Player", &City_Mode_Gameplay::Player)
        .field("Nature", &City_Mode_Gameplay::Nature)
        .field("C_Loading", &City_Mode_Gameplay::C_Loading)
        .field("Traffic_Cars", &City_Mode_Gameplay::Traffic_Cars)
        .field("Vehicle_Camera_Control", &City_Mode_Gameplay::Vehicle_Camera_Control)
        .field("Vehicle_Camera", &City_Mode_Gameplay::Vehicle_Camera)
        .field("Vehicle_Car_Controls", &City_Mode_Gameplay::Vehicle_Car_Controls)
        .field("Start_Button", &City_Mode_Gameplay::Start_Button)
        .field("Hide_Things", &City_Mode_Gameplay::Hide_Things)
        .field("SL_0", &City_Mode_Gameplay::SL_0)
        .field("SL_1", &City_Mode_Gameplay::SL_1)
        .field("Level_No", &City_Mode_Gameplay::Level_No)
        .field("Cut_Scene", &City_Mode_Gameplay::Cut_Scene)
        .field("End_Scene", &City_Mode_Gameplay::End_Scene)
        .field("OpenThings", &City_Mode_Gameplay::OpenThings)
        .field("Canvase_Panel", &City_Mode_Gameplay::Canvase_Panel)
        .field("Instruct", &City_Mode_Gameplay::Instruct)
        .field("Player_Start_0", &City_Mode_Gameplay::Player_Start_0)
        .field("Sky_M", &City_Mode_Gameplay::Sky_M)
        .field("Door", &City_Mode_Gameplay::Door)
        .field("Back_Music", &City_Mode_Gameplay::Back_Music)
        .field("B_Music", &City_Mode_Gameplay::B_Music)
        .field("Crash", &City_Mode_Gameplay::Crash)
        .field("Siren", &City_Mode_Gameplay::Siren)
        .operation("Engine_Start", &City_Mode_Gameplay::Engine_Start)
        .operation("Next", &City_Mode_Gameplay::Next)
        .operation("Final_0", &City_Mode_Gameplay::PlayFinal);
}

void City_Mode_Gameplay::onFirstFrame() {
    current = handle<City_Mode_Gameplay>();
    engine().need<bl::Screen>().setSleepTimeout(bl::Screen::kNeverSleep);
    if (bl::Object* control = Vehicle_Camera_Control.get()) {
        if (auto* follow = control->get<bl::FollowCamera>()) {
            follow->distance = 10;
            follow->height = 3;
            follow->pitch = 10;
        }
    }
    setVehicleCamera(false);
    // Has to come before the store write and the choice of opening, since both read
    // LevelSelection::Level. While testing is set, levelTest replaces the selected level on each
    // load of the scene.
    if (testing) LevelSelection::Level = levelTest;
    bl::activate(Nature);
    bl::KeyStore& store = engine().store();
    store.writeInt(Keys::scriptedLevelStarted(LevelSelection::Level), 1);
    if (LevelSelection::Level == 0) start(Level_0());
    if (LevelSelection::Level == 1) start(Level_1());
    engine().need<bl::Sky>().setMaterial(Sky_M);
    // Falls back to 0, the steering wheel, when nothing is stored. A value other than 0 or 1
    // leaves the driving mode as it is.
    switch (store.readInt(Keys::MyControl, 0)) {
        case 0:
            bl::DrivingControls::select(engine(), static_cast<int>(bl::DrivingMode::SteeringWheel));
            break;
        case 1:
            bl::DrivingControls::select(engine(), static_cast<int>(bl::DrivingMode::TouchButtons));
            break;
        default: break;
    }
}

// The door opens after 46 seconds and shuts 9 seconds later, so the cut-scene stays on for 46 + 9
// = 55 seconds. The start button and the vehicle camera wait for its end.
bl::Sequence City_Mode_Gameplay::Level_0() {
    placePlayer(kLevel0Start);
    setEntry(Level_No, 0, true);
    setEntry(Cut_Scene, 0, true);
    co_await bl::seconds(46);
    setDoorOpen(true);
    co_await bl::seconds(9);
    setDoorOpen(false);
    setEntry(Cut_Scene, 0, false);
    bl::activate(Start_Button);
    setVehicleCamera(true);
    setEntry(OpenThings, 0, true);
}

bl::Sequence City_Mode_Gameplay::Level_1() {
    placePlayer(kLevel1Start);
    setEntry(Level_No, 1, true);
    setDoorOpen(true);
    setEntry(Cut_Scene, 1, true);
    co_await bl::seconds(14.3);
    setDoorOpen(false);
    setEntry(Cut_Scene, 1, false);
    bl::activate(Start_Button);
    setVehicleCamera(true);
}

// The clamp keeps a negative level from becoming a huge index in the cast, so -1 looks up entry 0.
// A level past the end of the list gives null.
bl::Object* City_Mode_Gameplay::route() const {
    bl::Object* level = entry(Level_No, static_cast<size_t>(std::max(LevelSelection::Level, 0)));
    return level ? level->child("Route") : nullptr;
}

// Forces do not move a kinematic body, so the flag must be cleared before the bus can drive.
// closeLevel sets it again and takes the controls away.
void City_Mode_Gameplay::Engine_Start() {
    setKinematic(false);
    bl::deactivate(Start_Button);
    bl::activate(Vehicle_Car_Controls);
}

bl::Sequence City_Mode_Gameplay::Final_0() {
    if (LevelSelection::Level == 0) co_await closeLevel(kLevel0End, 0, 10);
    if (LevelSelection::Level == 1) co_await closeLevel(kLevel1End, 1, 9);
}

bl::Sequence City_Mode_Gameplay::closeLevel(size_t endIndex, size_t endScene, double seconds) {
    setEntry(SL_0, 0, false);
    setDoorOpen(true);
    placePlayer(endIndex);
    // Both holds are in place before the wait, so neither the player nor physics forces move the
    // parked bus while the end scene runs.
    bl::deactivate(Vehicle_Car_Controls);
    setKinematic(true);
    setEntry(End_Scene, endScene, true);
    co_await bl::seconds(seconds);
    setEntry(End_Scene, endScene, false);
    setEntry(Canvase_Panel, 1, true);
    // The selection screen opens a scripted level once the one before it has been closed;
    // the first is open in the screen itself.
    const int nextLevel = LevelSelection::Level + 1;
    // With two entries in Level_No, closing level 0 unlocks level 1. Closing level 1 gives 2,
    // which is not below 2, so nothing is written.
    if (nextLevel < static_cast<int>(Level_No.size()))
        engine().store().writeInt(Keys::scriptedLevelUnlocked(nextLevel), 1);
}

void City_Mode_Gameplay::Next() {
    auto* loader = engine().system<bl::SceneLoader>();
    // The size becomes an int before the subtraction, so an empty list gives -1 instead of
    // wrapping around. With two entries, level 0 moves on to 1 and reloads the active scene, while
    // level 1 goes to scene 0.
    if (LevelSelection::Level < static_cast<int>(Level_No.size()) - 1) {
        ++LevelSelection::Level;
        if (loader) loader->load(engine().activeScene().buildIndex());
        setEntry(Canvase_Panel, 1, false);
        return;
    }
    if (loader) loader->loadInBackground(0);
}

// Moving comes before activation, so an inactive bus first appears at its spot. If the entry is
// absent, the bus is still activated where it stands.
void City_Mode_Gameplay::placePlayer(size_t startIndex) {
    bl::Object* bus = Player.get();
    if (!bus) return;
    if (bl::Object* spot = entry(Player_Start_0, startIndex)) {
        bus->setPosition(spot->position());
        bus->setRotation(spot->rotation());
    }
    bus->setActive(true);
}

void City_Mode_Gameplay::setKinematic(bool kinematic) {
    bl::Object* bus = Player.get();
    if (auto* body = bus ? bus->get<bl::RigidBody>() : nullptr) body->isKinematic = kinematic;
}

void City_Mode_Gameplay::setDoorOpen(bool open) {
    if (Door) Door->setBool("open", open);
}

void City_Mode_Gameplay::setVehicleCamera(bool enabled) {
    bl::Object* o = Vehicle_Camera.get();
    if (auto* camera = o ? o->get<bl::Camera>() : nullptr) camera->setEnabled(enabled);
}

}  // namespace busline
