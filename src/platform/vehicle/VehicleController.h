#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

// Bullet's vehicle is only named here; its headers stay inside the vehicle sources.
class btRaycastVehicle;

namespace bl {

class RigidBody;
class WheelRaycaster;

// Who is driving: the player's controls or an autopilot.
enum class InputSource { Player, Autopilot };

// Drives the RigidBody of its object as a 12 t city bus on Bullet's raycast vehicle: six
// wheels, the front two steered, the other four driven; a governed engine through a six-speed
// gearbox, rolling resistance and air drag. Forward is the object's +z, right its +x.
//
// Wheels: `wheels` names child objects standing where each wheel's centre is with the
// suspension at rest length; the front ones (ahead of the middle) steer, the others are driven.
// Their transforms follow the simulated wheels (spin, steering, suspension) each frame. With no
// wheel objects the standard layout is used, for a bus whose origin is at road level.
class VehicleController : public Component {
public:
    // Others may write it: while false there is no drive, only brakes and steering.
    bool engineRunning = true;
    // While false the player's input is ignored; an autopilot still drives.
    bool acceptsInput = true;
    float currentSpeed = 0;  // km/h, kept up to date
    float engineRpm = 0;
    float idleRpm = 700;
    float maxEngineRpm = 2600;
    int gear = 1;  // 1 to 6, -1 in reverse
    // What the last step did, for the bus's sounds: the drive pedal (-1 to 1, negative in
    // reverse), the brakes (0 to 1), the steering (-1 to 1 of the lock allowed) and how much
    // the tyres slide (0 gripping to 1 sliding).
    float appliedPedal = 0;
    float appliedBrake = 0;
    float appliedSteer = 0;
    float wheelSlip = 0;
    float topSpeedKmh = 90;
    float maxSteerAngle = 35;  // degrees, at walking pace
    std::vector<ObjectHandle> wheels;
    float wheelRadius = 0.5f;

    VehicleController();
    ~VehicleController() override;
    // Lets go of the Bullet vehicle; the body coasts.
    void onDisabled() override;
    // Applies the driver's input before the world steps.
    void onPhysicsStep() override;
    // Moves the wheel objects to the simulated wheels.
    void onLateFrame() override;
    // Notes the hit, for whoever shows it (the follow camera shakes).
    void onContact(Object& other) override;

    void StartEngine();
    void KillEngine();

    // Speed over the ground along the bus, km/h, never negative.
    float speedKmh() const;
    // Along the bus's forward axis, m/s; negative when reversing.
    float forwardSpeed() const;

    // throttle in [-1, 1] (negative brakes, then reverses), brake and handbrake in [0, 1],
    // steer in [-1, 1] (positive to the right, +x). Player input holds until changed; an
    // autopilot's holds until it lets go.
    void setInput(float throttle, float brake, float steer, float handbrake,
                  InputSource source = InputSource::Player);
    void releaseAutopilot();

    // Geometry for whoever steers, once the vehicle has run a step: distance front axle to
    // rear axle, and where the rear axle is along the bus (object z), both in metres.
    float wheelBase() const;
    float rearAxleZ() const;
    // The largest steering angle allowed at the current speed, in radians; it shrinks with
    // speed so the bus stays on its wheels.
    float steerLimit() const;

    // The game time of the bus's last hit on something solid, and its speed then (m/s);
    // a negative time before any hit.
    double lastHitAt() const { return m_lastHitAt; }
    float lastHitSpeed() const { return m_lastHitSpeed; }

    static void describe(Table<VehicleController>& t) {
        t.field("engineRunning", &VehicleController::engineRunning)
            .field("acceptsInput", &VehicleController::acceptsInput)
            .field("currentSpeed", &VehicleController::currentSpeed)
            .field("engineRpm", &VehicleController::engineRpm)
            .field("idleRpm", &VehicleController::idleRpm)
            .field("maxEngineRpm", &VehicleController::maxEngineRpm)
            .field("gear", &VehicleController::gear)
            .field("appliedPedal", &VehicleController::appliedPedal)
            .field("appliedBrake", &VehicleController::appliedBrake)
            .field("appliedSteer", &VehicleController::appliedSteer)
            .field("wheelSlip", &VehicleController::wheelSlip)
            .field("topSpeedKmh", &VehicleController::topSpeedKmh)
            .field("maxSteerAngle", &VehicleController::maxSteerAngle)
            .field("wheels", &VehicleController::wheels)
            .field("wheelRadius", &VehicleController::wheelRadius)
            .operation("StartEngine", &VehicleController::StartEngine)
            .operation("KillEngine", &VehicleController::KillEngine);
    }

    struct Input {
        float throttle = 0;
        float brake = 0;
        float steer = 0;
        float handbrake = 0;
    };
    // What the player's controls last asked for.
    const Input& playerInput() const { return m_player; }

private:
    struct Wheel {
        glm::vec3 rest{0.0f};  // wheel centre at rest length, object frame
        bool front = false;
        ObjectHandle visual;
    };

    bool ensureVehicle();
    void layOutWheels();
    void dropVehicle();
    void drive(const Input& input, float step);
    void updateGearbox(float drive, float step);
    float driveForce(float drive, float v) const;

    std::vector<Wheel> m_layout;
    std::unique_ptr<WheelRaycaster> m_raycaster;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
    Handle<RigidBody> m_body;
    uint32_t m_bodyVersion = 0;

    Input m_player;
    Input m_autopilot;
    bool m_autopilotDriving = false;
    float m_steerAngle = 0;  // radians, as applied
    double m_lastHitAt = -1;
    float m_lastHitSpeed = 0;
    float m_speedBeforeStep = 0;
};

}  // namespace bl
