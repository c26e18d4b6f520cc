#include "platform/vehicle/WheelRaycaster.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace bl {

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    auto hit = m_world.castSolidRay(from, to, &m_chassis);
    // The vehicle pushes against what it stands on, so only bodies count as ground.
    if (!hit || !hit->body) return nullptr;
    result.m_hitPointInWorld = toBullet(hit->point);
    result.m_hitNormalInWorld = toBullet(hit->normal);
    result.m_distFraction = btScalar(hit->distance) / (to - from).length();
    return hit->body;
}

}  // namespace bl
