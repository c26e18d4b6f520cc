#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/desktop/MeshBuilder.h"

namespace busline {

// A model read from a binary glTF 2.0 file, in the game's frame: glTF's x (the model's left)
// is mirrored to the game's right, and triangles turned round to wind as MeshBuilder's do.
struct ModelData {
    // What a material means to the renderer, from its name.
    enum class Role {
        plain,
        paint,  // "paint": tinted by the colour of the object showing the model
        glow,   // "glow ...": light the model casts (lamp pools, beams), drawn in the dark only
    };
    struct Primitive {
        MeshBuilder::Mesh mesh;
        glm::vec4 color{1.0f};
        glm::vec3 emissive{0.0f};
        Role role = Role::plain;
    };
    struct Node {
        std::string name;
        int parent = -1;  // always an earlier node
        glm::vec3 translation{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        std::vector<int> primitives;
        // Moves by openOffset while the animator flag opensWith is set (a door).
        std::string opensWith;
        glm::vec3 openOffset{0.0f};
        // Swings about x by this many degrees as its figure walks, in phase 0 or 1 (a limb).
        float swing = 0;
        int phase = 0;
        // An indicator light: -1 left, 1 right, 0 none.
        int blink = 0;
    };
    std::vector<Node> nodes;
    std::vector<Primitive> primitives;
};

class ModelLoader {
public:
    // Reads a .glb file, which must hold all of its model: a buffer or image in another file is
    // refused. On failure returns false with the reason in error, naming the file.
    static bool load(const std::filesystem::path& file, ModelData& out, std::string& error);
    // The same from a .glb already in memory; name is used in messages.
    static bool loadFromMemory(const std::vector<unsigned char>& bytes, const std::string& name,
                               ModelData& out, std::string& error);
};

}  // namespace busline
