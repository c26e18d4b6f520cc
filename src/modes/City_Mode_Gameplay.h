#pragma once

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"
#include "platform/render/Sky.h"
#include "platform/ui/Text.h"

namespace busline {

// The scripted city: two levels that play as fixed sequences of scene objects switched on and
// off. It keeps no level state of its own: the level is the scripted-city selection screen's
// `LevelSelection::Level`, and each level is a fresh load of the scene.
class City_Mode_Gameplay : public bl::Component {
public:
    int levelTest = 0;
    bl::Handle<bl::Text> Levelno;
    bool testing = false;
    bl::ObjectHandle Back_Music0;
    bl::ObjectHandle Player;
    bl::ObjectHandle Nature;
    bl::ObjectHandle C_Loading;
    bl::ObjectHandle Traffic_Cars;
    bl::ObjectHandle Vehicle_Camera_Control;
    bl::ObjectHandle Vehicle_Camera;
    bl::ObjectHandle Vehicle_Car_Controls;
    bl::ObjectHandle Start_Button;
    bl::ObjectHandle Hide_Things;
    std::vector<bl::ObjectHandle> SL_0;
    std::vector<bl::ObjectHandle> SL_1;
    std::vector<bl::ObjectHandle> Level_No;
    std::vector<bl::ObjectHandle> Cut_Scene;
    std::vector<bl::ObjectHandle> End_Scene;
    std::vector<bl::ObjectHandle> OpenThings;
    std::vector<bl::ObjectHandle> Canvase_Panel;
    std::vector<bl::ObjectHandle> Instruct;
    std::vector<bl::ObjectHandle> Player_Start_0;
    bl::SkyMaterial Sky_M;
    bl::Handle<bl::Animator> Door;
    bl::Handle<bl::AudioSource> Back_Music;
    bl::Handle<bl::AudioSource> B_Music;
    bl::Handle<bl::AudioSource> Crash;
    bl::Handle<bl::AudioSource> Siren;

    // The scripted city being played; empty once its scene is gone.
    static bl::Handle<City_Mode_Gameplay> current;

    // Before the first frame; every object of the scene exists. Prepares the camera and the
    // controls, marks the level as started and runs its opening.
    void onFirstFrame() override;

    // The start button: the bus is the player's.
    void Engine_Start();
    // The path the level being played follows to its end, if the scene gives it one.
    bl::Object* route() const;
    // The next scripted level, or out of the scripted city after the last one.
    void Next();
    // The closing of the level being played. The scene runs it (the end of each level's route
    // starts it through `PlayFinal`); nothing here starts it on its own.
    bl::Sequence Final_0();
    void PlayFinal() { start(Final_0()); }

    static void describe(bl::Table<City_Mode_Gameplay>& t);

private:
    bl::Sequence Level_0();
    bl::Sequence Level_1();
    void placePlayer(size_t startIndex);
    void setKinematic(bool kinematic);
    void setDoorOpen(bool open);
    void setVehicleCamera(bool enabled);
    bl::Sequence closeLevel(size_t endIndex, size_t endScene, double seconds);
};

}  // namespace busline
