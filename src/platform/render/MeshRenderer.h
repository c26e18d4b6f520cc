#pragma once

#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace bl {

// A generated shape drawn at its object's transform (a unit shape scaled by the object). Only
// data: the front end draws it while the component is enabled in an active object.
class MeshRenderer : public Component {
public:
    // "box", "cylinder", "plane", "sphere", "capsule" or "cone".
    std::string mesh = "box";
    Color color;

    static bool knownMesh(std::string_view name);

    // Warns once about a shape the front end cannot make; such a renderer draws nothing.
    void onCreate() override;

    static void describe(Table<MeshRenderer>& t) {
        t.field("mesh", &MeshRenderer::mesh).field("color", &MeshRenderer::color);
    }
};

}  // namespace bl
