#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"

namespace bl {

// An object's world placement split into the rigid part Bullet takes and the scale it does not.
struct WorldPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    static WorldPose of(const Object& object) { return of(object.worldMatrix()); }
    static WorldPose of(const glm::mat4& m) {
        WorldPose p;
        p.position = glm::vec3(m[3]);
        p.scale = glm::vec3(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                            glm::length(glm::vec3(m[2])));
        if (p.scale.x > 0 && p.scale.y > 0 && p.scale.z > 0) {
            const glm::mat3 r{glm::vec3(m[0]) / p.scale.x, glm::vec3(m[1]) / p.scale.y,
                              glm::vec3(m[2]) / p.scale.z};
            p.rotation = glm::normalize(glm::quat_cast(r));
        }
        return p;
    }

    // Whether two placements differ by more than float noise.
    bool movedFrom(const WorldPose& other) const {
        return glm::any(glm::greaterThan(glm::abs(position - other.position), glm::vec3(1e-5f))) ||
               std::abs(glm::dot(rotation, other.rotation)) < 1.0f - 1e-6f ||
               glm::any(glm::greaterThan(glm::abs(scale - other.scale), glm::vec3(1e-5f)));
    }
};

}  // namespace bl
