#pragma once

// Inside the vehicle sources only, like Bullet's headers.
#include <btBulletDynamicsCommon.h>

namespace bl {

class PhysicsWorld;

// The wheel rays of one vehicle: solids only (triggers on the road would hold the wheels up),
// never its own chassis, which the rays start inside.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(PhysicsWorld& world, const btCollisionObject& chassis)
        : m_world(world), m_chassis(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

private:
    PhysicsWorld& m_world;
    const btCollisionObject& m_chassis;
};

}  // namespace bl
