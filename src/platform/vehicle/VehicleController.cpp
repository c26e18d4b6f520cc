/*
 * Turns driver input into engine, brake and steering values on Bullet's raycast vehicle, once each
 * physics step. setInput just stores the values; onPhysicsStep makes sure a vehicle exists for the
 * current body, picks one input and passes it to drive, which also updates the gearbox and the
 * readout fields. The vehicle is built on demand and replaced when the body or its version
 * changes, while the wheel layout is measured once and kept. After the steps, onLateFrame copies
 * the simulated wheel poses to the wheel objects.
 */
#include "platform/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/WheelRaycaster.h"

namespace bl {

namespace {

constexpr float kGravity = 9.81f;

// Engine and brakes, for a 12 t bus. Drive is limited by grip at a crawl and by power above
// about 25 km/h, and fades out just under the top speed.
constexpr float kMaxTractiveForce = 24000;  // N, the four driven wheels together
constexpr float kEnginePower = 170000;      // W at the wheels
constexpr float kGovernorBand = 1.5f;       // m/s under top speed over which drive fades
constexpr float kReverseShare = 0.5f;
constexpr float kReverseTopSpeed = 12 / 3.6f;
constexpr float kBrakeForce = 13000;          // N a wheel: about 6.5 m/s² with all six
constexpr float kHandbrakeForce = 20000;      // N a rear wheel
constexpr float kHoldForce = 6000;            // N a wheel keeping a stopped bus stopped
constexpr float kHoldSpeed = 0.3f;            // m/s
constexpr float kRollingResistance = 0.009f;  // of the weight
constexpr float kDragArea = 5.2f;             // drag coefficient times frontal area, m²
constexpr float kAirDensity = 1.2f;

// Steering: the angle allowed shrinks with speed to keep the sideways pull under this.
constexpr float kMaxLateralAccel = 5.5f;  // m/s²
// From straight ahead to a lock of 35 degrees (0.61 rad) takes about half a second.
constexpr float kSteerRate = 1.2f;        // rad/s

// Suspension. Bullet scales stiffness and damping by the chassis mass.
constexpr float kRestLength = 0.35f;
// Force per metre of travel and per kilogram of chassis: six wheels carry the bus at an average
// sink of about 9.81 / (6 * 15) = 0.11 m.
constexpr float kStiffness = 15;
constexpr float kCompressionDamping = 1.1f;
constexpr float kRelaxationDamping = 1.6f;
constexpr float kMaxTravelCm = 25;
constexpr float kMaxSuspensionForce = 200000;  // N; Bullet's default cannot hold 12 t
constexpr float kFrictionSlip = 1.3f;
constexpr float kRollInfluence = 0.1f;
// How far a loaded wheel sinks from rest length, so the standard layout rests at road level.
constexpr float kStaticSink = 0.12f;

// Road speed at the top of each gear, km/h.
constexpr std::array<float, 6> kGearTopKmh = {16, 30, 46, 62, 78, 96};

}  // namespace

// Defined here, where WheelRaycaster and btRaycastVehicle are complete types, as the unique_ptr
// members need them to be.
VehicleController::VehicleController() = default;

VehicleController::~VehicleController() { dropVehicle(); }

void VehicleController::onDisabled() { dropVehicle(); }

void VehicleController::StartEngine() { engineRunning = true; }

void VehicleController::KillEngine() { engineRunning = false; }

// Projects the velocity on the bus's forward axis, so a sideways slide or a fall adds nothing.
// Without a vehicle the result is 0.
float VehicleController::forwardSpeed() const {
    const RigidBody* body = m_body.get();
    const btRigidBody* chassis = body && m_vehicle ? body->bullet() : nullptr;
    if (!chassis) return 0;
    return float(chassis->getLinearVelocity().dot(m_vehicle->getForwardVector()));
}

float VehicleController::speedKmh() const { return std::abs(forwardSpeed()) * 3.6f; }

// Stores the input for the next physics step. One call from the autopilot puts it in charge until
// releaseAutopilot; player input that arrives meanwhile is still stored and takes effect on
// release.
void VehicleController::setInput(float throttle, float brake, float steer, float handbrake,
                                 InputSource source) {
    Input in{std::clamp(throttle, -1.0f, 1.0f), std::clamp(brake, 0.0f, 1.0f),
             std::clamp(steer, -1.0f, 1.0f), std::clamp(handbrake, 0.0f, 1.0f)};
    if (source == InputSource::Autopilot) {
        m_autopilot = in;
        m_autopilotDriving = true;
    } else {
        m_player = in;
    }
}

void VehicleController::releaseAutopilot() {
    m_autopilotDriving = false;
    m_autopilot = Input{};
}

// Measures the wheels once. Later rebuilds must reuse the result, because onLateFrame moves the
// wheel objects and a second measurement would take their sprung positions for rest positions.
void VehicleController::layOutWheels() {
    if (!m_layout.empty()) return;
    const glm::mat4 toLocal = glm::inverse(object().worldMatrix());
    for (const ObjectHandle& h : wheels) {
        Object* o = h.get();
        if (!o) continue;
        m_layout.push_back({glm::vec3(toLocal * glm::vec4(o->position(), 1.0f)), false, h});
    }
    // A list with fewer than three live wheels is reported and given up; an empty list gets the
    // standard layout silently.
    if (!wheels.empty() && m_layout.size() < 3) {
        log().error("VehicleController on " + object().path() + ": only " +
                    std::to_string(m_layout.size()) +
                    " of its wheels exist; using the standard layout");
        m_layout.clear();
    }
    if (m_layout.empty()) {
        // With a radius of 0.5 the rest centre is at 0.38; under load the wheel moves up 0.12
        // relative to the body, to 0.5, which puts the tyre's bottom at the object's origin.
        const float y = wheelRadius - kStaticSink;
        m_layout = {{{-1.05f, y, 3.3f}, false, {}}, {{1.05f, y, 3.3f}, false, {}},
                    {{-1.1f, y, -2.7f}, false, {}}, {{-0.8f, y, -2.7f}, false, {}},
                    {{0.8f, y, -2.7f}, false, {}},  {{1.1f, y, -2.7f}, false, {}}};
    }
    auto [lo, hi] =
        std::minmax_element(m_layout.begin(), m_layout.end(),
                            [](const Wheel& a, const Wheel& b) { return a.rest.z < b.rest.z; });
    // In the standard layout the middle is (3.3 - 2.7) / 2 = 0.3, so the pair at 3.3 is front. The
    // comparison is strict: if all wheels share one z, none steers and all are driven.
    const float middle = (lo->rest.z + hi->rest.z) * 0.5f;
    for (Wheel& w : m_layout)
        w.front = w.rest.z > middle;
}

float VehicleController::rearAxleZ() const {
    float sum = 0;
    int count = 0;
    for (const Wheel& w : m_layout) {
        if (w.front) continue;
        sum += w.rest.z;
        ++count;
    }
    return count ? sum / float(count) : 0.0f;
}

// Average front z less average rear z, 3.3 + 2.7 = 6 m in the standard layout; 0 if there are no
// front wheels.
float VehicleController::wheelBase() const {
    float front = 0;
    int count = 0;
    for (const Wheel& w : m_layout) {
        if (!w.front) continue;
        front += w.rest.z;
        ++count;
    }
    return count ? front / float(count) - rearAxleZ() : 0.0f;
}

// Turning at angle a pulls sideways with v² * tan(a) / wheelbase; this solves for a at the
// permitted pull. With a 6 m wheelbase, 10 m/s allows atan(33 / 100), about 18 degrees, while at 5
// m/s the result exceeds a 35 degree lock and the lock applies. Squaring the speed treats reverse
// alike, and the early return avoids dividing by zero.
float VehicleController::steerLimit() const {
    const float lock = glm::radians(maxSteerAngle);
    const float v = forwardSpeed();
    if (v * v < 1e-4f) return lock;
    return std::min(lock, std::atan(wheelBase() * kMaxLateralAccel / (v * v)));
}

// Returns true only with a vehicle that matches the present body; on false any old vehicle is
// gone, and drive must not run.
bool VehicleController::ensureVehicle() {
    RigidBody* body = object().get<RigidBody>();
    if (!body || !body->activeAndEnabled()) {
        dropVehicle();
        return false;
    }
    PhysicsWorld& world = engine().need<PhysicsWorld>();
    world.update();
    btRigidBody* chassis = body->bullet();
    if (!chassis) {
        dropVehicle();
        return false;
    }
    // btRaycastVehicle holds a bare pointer to its chassis, so a different body or body version
    // needs a new vehicle.
    if (m_vehicle && m_body.get() == body && m_bodyVersion == body->bodyVersion()) return true;

    dropVehicle();
    layOutWheels();
    // Engine force does not wake a chassis that Bullet has put to sleep, so a parked bus could
    // fail to pull away.
    body->setAlwaysAwake(true);
    m_body = body;
    m_bodyVersion = body->bodyVersion();

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = kStiffness;
    tuning.m_suspensionCompression = kCompressionDamping;
    tuning.m_suspensionDamping = kRelaxationDamping;
    tuning.m_maxSuspensionTravelCm = kMaxTravelCm;
    tuning.m_frictionSlip = kFrictionSlip;
    tuning.m_maxSuspensionForce = kMaxSuspensionForce;
    m_raycaster = std::make_unique<WheelRaycaster>(world, *chassis);
    m_vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, m_raycaster.get());
    // Right, up and forward are the chassis axes x, y and z.
    m_vehicle->setCoordinateSystem(0, 1, 2);
    for (const Wheel& w : m_layout) {
        // Bullet wants the top of the suspension, one rest length above the wheel centre, and
        // measures it from the centre of mass, hence the subtraction.
        const glm::vec3 mount = w.rest + glm::vec3(0, kRestLength, 0) - body->centerOfMassOffset;
        btWheelInfo& info =
            m_vehicle->addWheel(toBullet(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                kRestLength, wheelRadius, tuning, w.front);
        info.m_rollInfluence = kRollInfluence;
    }
    // From here the world calls the vehicle in each step, which is when the values set by drive
    // take effect. The world keeps a plain pointer, so the action must be removed before the
    // vehicle is destroyed.
    world.dynamics().addAction(m_vehicle.get());
    return true;
}

// Undoes ensureVehicle in reverse: out of the world first, then the vehicle, then the raycaster it
// points to. Calling it with no vehicle does no harm, and m_layout stays for the next build.
void VehicleController::dropVehicle() {
    if (m_vehicle) {
        if (PhysicsWorld* world = engine().system<PhysicsWorld>()) {
            world->dynamics().removeAction(m_vehicle.get());
        }
    }
    m_vehicle.reset();
    m_raycaster.reset();
    m_body = nullptr;
}

void VehicleController::onPhysicsStep() {
    if (!ensureVehicle()) return;
    const Input idle{};
    // The autopilot comes before acceptsInput. Idle input still goes through drive, so the holding
    // brake and the drag keep working.
    const Input& in = m_autopilotDriving ? m_autopilot : acceptsInput ? m_player : idle;
    drive(in, float(clock().fixedStep));
}

// Returns newtons for all driven wheels together, signed like the pedal. At full pedal and 10 m/s
// power is the limit: 170000 / 10 = 17000 N. With a top speed of 25 m/s, the governor halves the
// force at 24.25 m/s. The floor of 0.1 covers standstill and rolling backwards, where the traction
// limit applies.
float VehicleController::driveForce(float drive, float v) const {
    if (drive > 0) {
        const float governor = std::clamp((topSpeedKmh / 3.6f - v) / kGovernorBand, 0.0f, 1.0f);
        return drive * std::min(kMaxTractiveForce, kEnginePower / std::max(v, 0.1f)) * governor;
    }
    if (drive < 0) {
        // Here v is negative: at -2.58 m/s the sum is 0.75, so half of the 12000 N remains.
        const float governor = std::clamp((kReverseTopSpeed + v) / kGovernorBand, 0.0f, 1.0f);
        return drive * kMaxTractiveForce * kReverseShare * governor;
    }
    return 0;
}

// Needs ensureVehicle to have returned true in this step, since it uses the body and vehicle
// unchecked.
void VehicleController::drive(const Input& in, float step) {
    btRigidBody& chassis = *m_body->bullet();
    const float v = forwardSpeed();
    m_speedBeforeStep = v;

    // A pedal against the motion brakes; once stopped it drives that way.
    float pedal = 0;
    float brake = in.brake;
    // For example, throttle -0.6 at 10 m/s becomes brake 0.6 with no drive. Within 0.5 m/s of
    // standstill the pedal drives either way, so small rolling speeds do not block a change of
    // direction.
    if (in.throttle > 0) {
        if (v < -0.5f)
            brake = std::max(brake, in.throttle);
        else
            pedal = in.throttle;
    } else if (in.throttle < 0) {
        if (v > 0.5f)
            brake = std::max(brake, -in.throttle);
        else
            pedal = in.throttle;
    }
    if (!engineRunning || brake > 0.05f) pedal = 0;

    const float force = driveForce(pedal, v);
    // At least 1, because the rearmost wheel cannot lie ahead of the middle; the division below
    // relies on it.
    const int driven = int(
        std::count_if(m_layout.begin(), m_layout.end(), [](const Wheel& w) { return !w.front; }));
    // Input is a share of the present limit, and the wheels approach it at a bounded rate: a 0.02
    // s step moves them at most 0.024 rad.
    const float target = in.steer * steerLimit();
    m_steerAngle += std::clamp(target - m_steerAngle, -kSteerRate * step, kSteerRate * step);
    for (int i = 0; i < int(m_layout.size()); ++i) {
        const bool front = m_layout[size_t(i)].front;
        // Bullet takes engine power as a force but the brake as an impulse per step, so brake
        // forces are multiplied by the step.
        float impulse = brake * kBrakeForce * step;
        if (!front) impulse = std::max(impulse, in.handbrake * kHandbrakeForce * step);
        // With no drive pedal a nearly stopped bus is held, so it does not creep on a slope. The
        // larger of the brakes counts, not their sum.
        if (pedal == 0 && std::abs(v) < kHoldSpeed) impulse = std::max(impulse, kHoldForce * step);
        // Bullet ignores the brake of a wheel that has drive, so a braked wheel gets none.
        const float wheelForce = front || impulse > 0 ? 0.0f : force / float(driven);
        m_vehicle->applyEngineForce(wheelForce, i);
        m_vehicle->setBrake(impulse, i);
        m_vehicle->setSteeringValue(front ? m_steerAngle : 0.0f, i);
    }

    // The raycast vehicle rolls freely; add what slows a real one.
    const btVector3 up = chassis.getWorldTransform().getBasis().getColumn(1);
    btVector3 flat = chassis.getLinearVelocity();
    // Removes the part along the body's up axis, so suspension bounce is not dragged.
    flat -= up * flat.dot(up);
    const float speed = float(flat.length());
    if (speed > 0.01f) {
        const float mass = float(chassis.getMass());
        // Fades in up to 0.5 m/s, so the resistance does not push a standing bus back and forth.
        // For 12 t the full value is about 1060 N; air drag at 25 m/s is about 1950 N.
        const float rolling = kRollingResistance * mass * kGravity * std::min(1.0f, speed / 0.5f);
        const float air = 0.5f * kAirDensity * kDragArea * speed * speed;
        chassis.applyCentralForce(-flat / speed * (rolling + air));
    }

    updateGearbox(pedal, step);
    currentSpeed = std::abs(v) * 3.6f;
    appliedPedal = pedal;
    appliedBrake = std::max(brake, in.handbrake);
    const float lock = glm::radians(maxSteerAngle);
    // A share of the full lock, not of the speed limit: at 10 m/s full input settles near 18 / 35,
    // about 0.5.
    appliedSteer = lock > 0 ? std::clamp(m_steerAngle / lock, -1.0f, 1.0f) : 0.0f;
    float grip = 1;
    for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
        const btWheelInfo& w = m_vehicle->getWheelInfo(i);
        // Bullet's skid value is 1 for full grip and falls as the tyre slides. The worst touching
        // wheel decides; with all wheels in the air the slip is 0.
        if (w.m_raycastInfo.m_isInContact) grip = std::min(grip, float(w.m_skidInfo));
    }
    wheelSlip = 1 - std::clamp(grip, 0.0f, 1.0f);
}

void VehicleController::updateGearbox(float pedal, float step) {
    if (!engineRunning) {
        engineRpm = 0;
        return;
    }
    const float kmh = forwardSpeed() * 3.6f;
    // Revs are proportional to road speed and reach the maximum at the gear's top speed: 23 km/h
    // in third gives 23 / 46 * 2600 = 1300.
    auto rpmIn = [&](int g) { return std::abs(kmh) / kGearTopKmh[size_t(g - 1)] * maxEngineRpm; };
    const int top = int(kGearTopKmh.size());
    // The field may have been written from outside; bring it back to a gear there is.
    gear = kmh < -0.5f ? -1 : std::clamp(gear, 1, top);
    if (gear >= 1) {
        // First gear shifts up above 14.7 km/h, and second shifts down below 12.8. The gap keeps
        // the box from hunting between them; it moves one gear a step at most.
        if (gear < top && rpmIn(gear) > 0.92f * maxEngineRpm) {
            ++gear;
        } else if (gear > 1 && rpmIn(gear - 1) < 0.8f * maxEngineRpm) {
            --gear;
        }
    }
    // Revs follow the road speed in gear, and rise with the pedal at a crawl.
    float target = rpmIn(std::max(gear, 1));
    // Keeps revs at idle or above: standing with full pedal, 700 + 500 = 1200.
    target = std::max(target, idleRpm + std::abs(pedal) * 500);
    target = std::min(target, maxEngineRpm);
    // Limits the change to 4000 rpm a second, so a gear change or engine start is heard as a sweep
    // and not a jump.
    engineRpm += std::clamp(target - engineRpm, -4000 * step, 4000 * step);
}

void VehicleController::onContact(Object& /*other*/) {
    m_lastHitAt = clock().gameTime;
    // The step that brought the contact has already stopped the bus: its speed going in.
    m_lastHitSpeed = std::max(std::abs(forwardSpeed()), std::abs(m_speedBeforeStep));
}

void VehicleController::onLateFrame() {
    if (!m_vehicle) return;
    // Wheels were added to Bullet in layout order, so one index serves both.
    for (int i = 0; i < int(m_layout.size()); ++i) {
        Object* visual = m_layout[size_t(i)].visual.get();
        if (!visual) continue;
        // Recomputes the pose from suspension, steering and spin; false selects the chassis's
        // simulated transform over the interpolated one.
        m_vehicle->updateWheelTransform(i, false);
        const btTransform& t = m_vehicle->getWheelInfo(i).m_worldTransform;
        visual->setPosition(toGlm(t.getOrigin()));
        visual->setRotation(toGlm(t.getRotation()));
    }
}

}  // namespace bl
