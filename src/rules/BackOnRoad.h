#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Text.h"

namespace busline {

// On every drivable bus: a bus that leaves the drivable world, falls below the ground or lies
// on its side or roof for a while is put back, still and upright, where it last passed a
// checkpoint or a pick-up, at the last track point it passed (standing on it, facing along the
// track), or where the level started it, behind a short fade and with a
// notice. It watches only while the driving controls show, so cut-scenes and a bus held at a
// point are left alone; a fail zone hides the bus, which ends the watch with the bus's frame
// calls, so a fail stays a fail.
class BackOnRoad : public bl::Component {
public:
    // The drivable world: x and z within these corners, and above worldMin.y.
    glm::vec3 worldMin{-500.0f, -10.0f, -500.0f};
    glm::vec3 worldMax{500.0f, 1000.0f, 500.0f};
    bl::ObjectHandle drivingControls;  // shown while the player drives
    bl::ObjectHandle fade;             // a black cover over the screen
    bl::ObjectHandle notice;           // shown with its label after the put-back
    bl::Handle<bl::Text> noticeLabel;

    // An upright bus's up axis keeps a height above this; lower is on its side or roof.
    static constexpr float tippedUp = 0.35f;
    static constexpr double tippedSeconds = 1.5;
    static constexpr double fadeSeconds = 0.5;
    static constexpr double noticeSeconds = 2.5;
    static constexpr const char* wrongWay = "Wrong way";
    static constexpr const char* backOnTheRoad = "Back on the road";

    void onFrame() override;
    void onDisabled() override;
    void onTriggerEntered(bl::Object& other) override;

    // Where the bus goes back to; the level's start until the first checkpoint.
    bool hasReturnPoint() const { return m_hasReturn; }
    const glm::vec3& returnPosition() const { return m_returnPosition; }
    bool puttingBack() const { return m_puttingBack; }
    int putBacks() const { return m_putBacks; }

    static void describe(bl::Table<BackOnRoad>& t);

private:
    bool watching() const;
    // The notice for a bus out of place now, or null while it is where it may be.
    const char* outOfPlace(double dt);
    void remember(const glm::vec3& position, const glm::quat& rotation);
    void putBack();
    bl::Sequence PutBack(const char* message);

    bool m_hasReturn = false;
    bool m_puttingBack = false;
    int m_putBacks = 0;  // how often this bus was put back, for the console and the autoplay
    double m_tipped = 0;
    glm::vec3 m_returnPosition{0.0f};
    glm::quat m_returnRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace busline
