#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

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
    // A pattern painted over the colour, repeating once a unit of the shape's surface:
    // "" (none), "stripes", "waves" or "checker"; and how far it is shifted, in repeats.
    std::string texture;
    glm::vec2 textureOffset{0.0f};

    static bool knownMesh(std::string_view name);
    static bool knownTexture(std::string_view name) { return patternNumber(name) >= 0; }
    // The front end's number for a pattern: 0 none, 1 stripes, 2 waves, 3 checker; -1 unknown.
    static int patternNumber(std::string_view name);

    // Warns once about a shape the front end cannot make (such a renderer draws nothing) and
    // about a pattern it does not know (drawn plain).
    void onCreate() override;

    static void describe(Table<MeshRenderer>& t) {
        t.field("mesh", &MeshRenderer::mesh)
            .field("color", &MeshRenderer::color)
            .field("texture", &MeshRenderer::texture)
            .field("textureOffset", &MeshRenderer::textureOffset);
    }
};

}  // namespace bl
