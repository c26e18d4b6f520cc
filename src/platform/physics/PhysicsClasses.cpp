/*
 * Adds four physics types and four render types to the given Registry, each under a string that
 * matches its class name.
 */
#include "platform/physics/PhysicsClasses.h"

#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"

namespace bl {

// The strings are the names scene files use, so renaming a class in C++ should leave its string as
// it is, or existing scenes stop matching.
void registerPhysicsClasses(Registry& registry) {
    registry.add<RigidBody>("RigidBody");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<HeightfieldCollider>("HeightfieldCollider");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<ModelRenderer>("ModelRenderer");
    registry.add<Camera>("Camera");
    registry.add<Light>("Light");
}

}  // namespace bl
