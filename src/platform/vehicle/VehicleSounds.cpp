/*
 * Turns the state of the bus's VehicleController into sound and door movement. Each frame onFrame
 * mixes the engine sources and switches the reverse, indicator and skid sounds. Impacts are
 * measured across a physics step: onPhysicsStep keeps the velocity that onContact compares with.
 * Entering a stop trigger starts StopVisit, a coroutine that runs over many frames and watches
 * m_stopsInside, which the trigger callbacks and onDisabled change. An audio source that isn't set
 * is passed over.
 */
#include "platform/vehicle/VehicleSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

namespace bl {

void VehicleSounds::describe(Table<VehicleSounds>& t) {
    t.field("engineIdle", &VehicleSounds::engineIdle)
        .field("engineLoad", &VehicleSounds::engineLoad)
        .field("brakeHiss", &VehicleSounds::brakeHiss)
        .field("reverseBeep", &VehicleSounds::reverseBeep)
        .field("indicator", &VehicleSounds::indicator)
        .field("skid", &VehicleSounds::skid)
        .field("crash", &VehicleSounds::crash)
        .field("horn", &VehicleSounds::horn)
        .field("stopChime", &VehicleSounds::stopChime)
        .field("doorOpen", &VehicleSounds::doorOpen)
        .field("doorClose", &VehicleSounds::doorClose)
        .field("doors", &VehicleSounds::doors)
        .field("doorFlag", &VehicleSounds::doorFlag)
        .field("hornButton", &VehicleSounds::hornButton)
        .field("hornKey", &VehicleSounds::hornKey)
        .field("stopTag", &VehicleSounds::stopTag)
        .field("engineVolume", &VehicleSounds::engineVolume)
        .field("crashSpeed", &VehicleSounds::crashSpeed)
        .field("crashFullSpeed", &VehicleSounds::crashFullSpeed)
        .field("lastImpact", &VehicleSounds::m_lastImpact)
        .field("doorsOpen", &VehicleSounds::m_doorsOpen)
        .operation("Horn", &VehicleSounds::Horn);
}

namespace {

constexpr float kMovingKmh = 6;      // above it the bus counts as under way
constexpr float kStoppedKmh = 0.8f;  // below it the bus stands
constexpr float kLoadEase = 4;       // per second
constexpr double kCrashGap = 0.3;    // seconds between two crash sounds
constexpr double kDoorDelay = 0.6;   // seconds standing before the doors open

}  // namespace

void VehicleSounds::onEnabled() {
    if (Button* b = hornButton.get()) {
        Handle<VehicleSounds> self = handle<VehicleSounds>();
        // The listener holds a handle instead of this, so a press after the component has gone
        // finds nothing and does nothing.
        m_hornListener = b->addListener([self] {
            if (VehicleSounds* s = self.get()) s->Horn();
        });
    }
}

// Zeroing the stop count also ends the condition of both loops in StopVisit. Open doors are shut
// here without their sound.
void VehicleSounds::onDisabled() {
    if (Button* b = hornButton.get(); b && m_hornListener) b->removeListener(m_hornListener);
    m_hornListener = 0;
    m_stopsInside = 0;
    if (m_doorsOpen) setDoors(false);
}

// The flag changes even when there is no animator, so doorsOpen still reports the state.
void VehicleSounds::setDoors(bool open) {
    m_doorsOpen = open;
    if (Animator* a = doors.get(); a && !doorFlag.empty()) a->setBool(doorFlag, open);
}

void VehicleSounds::Horn() {
    if (AudioSource* s = horn.get()) s->Play();
}

// Called every frame, so it acts only on a change; calling Play on a source already playing could
// start it over.
void VehicleSounds::keep(const Handle<AudioSource>& source, bool wanted) {
    AudioSource* s = source.get();
    if (!s) return;
    if (wanted && !s->isPlaying()) s->Play();
    if (!wanted && s->isPlaying()) s->Stop();
}

void VehicleSounds::onPhysicsStep() {
    if (const RigidBody* body = object().get<RigidBody>()) m_velocityBefore = body->velocity();
}

void VehicleSounds::onContact(Object& /*other*/) {
    const RigidBody* body = object().get<RigidBody>();
    if (!body) return;
    // The size of the velocity change, not the speed: dropping from 10 to 4 m/s in a straight line
    // gives 6. It is recorded for softer hits too, which make no sound.
    m_lastImpact = glm::length(body->velocity() - m_velocityBefore);
    AudioSource* s = crash.get();
    if (!s || m_lastImpact < crashSpeed) return;
    const double now = clock().gameTime;
    // A negative time means no crash has sounded yet. Hits dropped here don't move m_lastCrashAt,
    // so a long scrape still sounds again after each gap.
    if (m_lastCrashAt >= 0 && now - m_lastCrashAt < kCrashGap) return;
    m_lastCrashAt = now;
    // With crashFullSpeed at 10, an impact of 6 plays at 0.6 and one of 2 at the floor of 0.3.
    const float share = std::clamp(m_lastImpact / std::max(crashFullSpeed, 0.1f), 0.3f, 1.0f);
    s->playShot(s->clip, share);
}

void VehicleSounds::onTriggerEntered(Object& other) {
    if (!other.compareTag(stopTag)) return;
    // Stop triggers may overlap: only the first one entered starts a visit, and the visit lasts
    // until the last is left.
    if (m_stopsInside++ > 0) return;
    if (AudioSource* s = stopChime.get()) s->Play();
    start(StopVisit());
}

void VehicleSounds::onTriggerLeft(Object& other) {
    // The count may have been zeroed by onDisabled while the bus stood inside, so leaving must not
    // take it below zero.
    if (other.compareTag(stopTag) && m_stopsInside > 0) --m_stopsInside;
}

Sequence VehicleSounds::StopVisit() {
    // Wait for the bus to stand at the stop a moment, open the doors, and close them as it
    // pulls away or leaves.
    double stoodFor = 0;
    while (m_stopsInside > 0 && stoodFor < kDoorDelay) {
        co_await nextFrame();
        const VehicleController* bus = object().get<VehicleController>();
        // Any movement starts the count again, so the delay must be spent standing in one stretch.
        stoodFor = bus && bus->currentSpeed < kStoppedKmh ? stoodFor + clock().deltaTime : 0;
    }
    // The bus drove through without standing long enough, so the doors stay shut.
    if (m_stopsInside == 0) co_return;
    setDoors(true);
    if (AudioSource* s = doorOpen.get()) s->Play();
    while (m_stopsInside > 0) {
        const VehicleController* bus = object().get<VehicleController>();
        // Touching the drive pedal closes the doors before the bus rolls; rolling without it
        // closes them above 3 km/h. They don't open again until the bus has left the stop and come
        // back.
        if (!bus || bus->appliedPedal != 0 || bus->currentSpeed > kMovingKmh / 2) break;
        co_await nextFrame();
    }
    setDoors(false);
    if (AudioSource* s = doorClose.get()) s->Play();
}

void VehicleSounds::onFrame() {
    const VehicleController* bus = object().get<VehicleController>();
    if (!bus) return;
    // Only the bus tagged Player answers the key, and only while it takes the player's input.
    if (object().compareTag("Player") && bus->acceptsInput && !hornKey.empty() &&
        Input::of(engine()).keyPressedThisFrame(hornKey)) {
        Horn();
    }
    engineSound(*bus);

    const float kmh = bus->currentSpeed;
    const bool running = bus->engineRunning;
    // Tested before m_wasMoving is cleared below, so the hiss plays once per halt. Between the two
    // thresholds the flag holds: creeping up to 4 km/h and stopping again makes no hiss.
    if (m_wasMoving && kmh < kStoppedKmh) {
        if (AudioSource* s = brakeHiss.get()) s->Play();
    }
    if (kmh > kMovingKmh) m_wasMoving = true;
    if (kmh < kStoppedKmh) m_wasMoving = false;

    // A negative pedal beeps even at a standstill; reverse gear alone needs the bus to be rolling.
    keep(reverseBeep, running && (bus->gear == -1 || bus->appliedPedal < 0) &&
                          (kmh > 0.3f || bus->appliedPedal < 0));
    keep(indicator, running && std::abs(bus->appliedSteer) > 0.3f && kmh < 40);
    const bool sliding = bus->wheelSlip > 0.35f && kmh > 12;
    keep(skid, sliding);
    if (AudioSource* s = skid.get(); s && sliding) s->volume = std::min(1.0f, bus->wheelSlip);
}

void VehicleSounds::engineSound(const VehicleController& bus) {
    const bool running = bus.engineRunning;
    keep(engineIdle, running);
    keep(engineLoad, running);
    if (!running) {
        // The next start then builds up from idle instead of from the old load.
        m_load = 0;
        return;
    }
    const float dt = float(clock().deltaTime);
    const float pedal = std::abs(bus.appliedPedal);
    // The load moves by at most 4 a second, so a pedal pushed right down takes a quarter of a
    // second to be heard in full.
    m_load += std::clamp(pedal - m_load, -kLoadEase * dt, kLoadEase * dt);
    const float idleRpm = std::max(bus.idleRpm, 1.0f);
    // At 2600 rpm over an idle of 700, revs is about 3.7, inside the pitch limit of 4; below idle
    // it stays at 1.
    const float revs = std::max(bus.engineRpm, idleRpm) / idleRpm;
    const float span = std::max(bus.maxEngineRpm - idleRpm, 1.0f);
    const float high = std::clamp((bus.engineRpm - idleRpm) / span, 0.0f, 1.0f);
    if (AudioSource* s = engineIdle.get()) {
        s->pitch = std::clamp(revs, 0.5f, 4.0f);
        // The two sources cross over with load: idle falls from 0.7 to 0.25 of engineVolume, while
        // the load source rises from 0.02 to 0.8, and to 1 at top revs.
        s->volume = engineVolume * (0.7f - 0.45f * m_load);
    }
    if (AudioSource* s = engineLoad.get()) {
        s->pitch = std::clamp(0.75f * revs, 0.5f, 4.0f);
        s->volume = engineVolume * (0.02f + 0.78f * m_load + 0.2f * high);
    }
}

}  // namespace bl
