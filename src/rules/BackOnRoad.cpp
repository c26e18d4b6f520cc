#include "rules/BackOnRoad.h"

#include "platform/core/Activation.h"
#include "platform/core/Clock.h"
#include "platform/physics/RigidBody.h"
#include "rules/CheckPoint.h"
#include "rules/OffRoadPoint.h"
#include "state/SceneVocabulary.h"

namespace busline {

void BackOnRoad::describe(bl::Table<BackOnRoad>& t) {
    t.field("worldMin", &BackOnRoad::worldMin)
        .field("worldMax", &BackOnRoad::worldMax)
        .field("drivingControls", &BackOnRoad::drivingControls)
        .field("fade", &BackOnRoad::fade)
        .field("notice", &BackOnRoad::notice)
        .field("noticeLabel", &BackOnRoad::noticeLabel)
        .field("returnPosition", &BackOnRoad::m_returnPosition)
        .field("putBacks", &BackOnRoad::m_putBacks);
}

bool BackOnRoad::watching() const {
    const bl::Object* controls = drivingControls.get();
    return !controls || controls->activeInHierarchy();
}

void BackOnRoad::onFrame() {
    if (m_puttingBack) return;
    if (!watching()) {
        // The bus is placed while the controls are away (a level's start, a point's
        // cut-scene); where it stands when they come back is its way back.
        m_hasReturn = false;
        m_tipped = 0;
        return;
    }
    if (!m_hasReturn) remember(object().position(), object().rotation());
    if (const char* message = outOfPlace(clock().deltaTime)) start(PutBack(message));
}

void BackOnRoad::onDisabled() {
    m_puttingBack = false;
    m_hasReturn = false;
    m_tipped = 0;
    bl::deactivate(fade);
    bl::deactivate(notice);
}

void BackOnRoad::onTriggerEntered(bl::Object& other) {
    if (m_puttingBack || !watching()) return;
    if (other.compareTag(SceneVocabulary::TrackPointTag)) {
        // A point on the track stands on its centre line, facing along it.
        remember(other.position(), other.rotation());
    } else if (other.get<CheckPoint>() || other.get<OffRoadPoint>()) {
        remember(object().position(), object().rotation());
    }
}

const char* BackOnRoad::outOfPlace(double dt) {
    const glm::vec3 p = object().position();
    if (p.x < worldMin.x || p.x > worldMax.x || p.z < worldMin.z || p.z > worldMax.z)
        return wrongWay;
    if (p.y < worldMin.y) return backOnTheRoad;
    // A moment on two wheels is driving; lying there is not.
    m_tipped = object().up().y < tippedUp ? m_tipped + dt : 0;
    return m_tipped >= tippedSeconds ? backOnTheRoad : nullptr;
}

void BackOnRoad::remember(const glm::vec3& position, const glm::quat& rotation) {
    m_hasReturn = true;
    m_returnPosition = position;
    m_returnRotation = rotation;
}

void BackOnRoad::putBack() {
    object().setPosition(m_returnPosition);
    object().setRotation(m_returnRotation);
    if (auto* body = object().get<bl::RigidBody>()) {
        // Leaving the world and joining it again forgets the spin as well as the speed.
        body->setEnabled(false);
        body->setEnabled(true);
        body->setVelocity(glm::vec3(0.0f));
    }
    m_tipped = 0;
    ++m_putBacks;
}

bl::Sequence BackOnRoad::PutBack(const char* message) {
    m_puttingBack = true;
    bl::activate(fade);
    co_await bl::seconds(fadeSeconds);

    putBack();
    if (bl::Text* label = noticeLabel.get()) label->SetText(message);
    bl::activate(notice);
    co_await bl::seconds(fadeSeconds);

    bl::deactivate(fade);
    m_puttingBack = false;
    co_await bl::seconds(noticeSeconds);

    bl::deactivate(notice);
}

}  // namespace busline
