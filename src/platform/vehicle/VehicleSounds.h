#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"

namespace bl {

class AudioSource;
class VehicleController;

// The sounds a bus makes of itself, read from the VehicleController on its object each frame:
// the engine's idle and load loops (pitch with the revolutions, the load loop's share with the
// pedal), the air brakes hissing as the bus comes to a stop, the reversing beep, the indicator
// ticking while the wheel is turned well over, the tyres skidding, a crash on a contact hard
// enough (its volume by how hard), the horn (on hornKey or hornButton, while it is the player's
// bus that takes input), and at a stop (a trigger tagged stopTag) the chime, then the doors
// opening once the bus stands and closing as it pulls away, seen too when `doors` names the
// animator whose boolean doorFlag moves them. Any source may be unset.
class VehicleSounds : public Component {
public:
    Handle<AudioSource> engineIdle;
    Handle<AudioSource> engineLoad;
    Handle<AudioSource> brakeHiss;
    Handle<AudioSource> reverseBeep;
    Handle<AudioSource> indicator;
    Handle<AudioSource> skid;
    Handle<AudioSource> crash;
    Handle<AudioSource> horn;
    Handle<AudioSource> stopChime;
    Handle<AudioSource> doorOpen;
    Handle<AudioSource> doorClose;
    Handle<Animator> doors;
    std::string doorFlag = "open";
    Handle<Button> hornButton;
    std::string hornKey = "H";
    std::string stopTag = "Lock";
    float engineVolume = 0.8f;
    // A contact changing the bus's speed by this much (m/s) is a crash; by crashFullSpeed
    // it is as loud as it gets.
    float crashSpeed = 2;
    float crashFullSpeed = 10;

    // Sounds the horn.
    void Horn();

    void onEnabled() override;
    void onDisabled() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onContact(Object& other) override;
    void onTriggerEntered(Object& other) override;
    void onTriggerLeft(Object& other) override;

    // The last contact's change of speed, m/s.
    float lastImpact() const { return m_lastImpact; }

    static void describe(Table<VehicleSounds>& t);

private:
    void engineSound(const VehicleController& bus);
    // Plays a loop while wanted, stops it otherwise.
    static void keep(const Handle<AudioSource>& source, bool wanted);
    Sequence StopVisit();
    void setDoors(bool open);

    glm::vec3 m_velocityBefore{0.0f};
    float m_lastImpact = 0;
    double m_lastCrashAt = -1;
    float m_load = 0;  // the pedal, eased
    bool m_wasMoving = false;
    int m_stopsInside = 0;
    bool m_doorsOpen = false;
    Button::ListenerId m_hornListener = 0;
};

}  // namespace bl
