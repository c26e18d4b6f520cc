#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace busline {

// The shapes a MeshRenderer names, made in code. Each fits the unit cube around its origin
// (x, y and z from -0.5 to 0.5) except the capsule, which is two units tall as a standing
// figure needs; the cylinder and the cone stand along y, the plane lies in y = 0. Triangles
// wind counter-clockwise seen from outside.
class MeshBuilder {
public:
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
    };
    struct Mesh {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };

    // Empty for a shape it does not know.
    static Mesh build(std::string_view kind);

    static Mesh box();
    static Mesh plane();
    static Mesh cylinder(int sides);
    static Mesh cone(int sides);
    static Mesh sphere(int slices, int stacks);
    static Mesh capsule(int slices, int stacks);

private:
    static void quad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n);
    // A surface of revolution around y through the profile points (radius, height, normal).
    static void lathe(Mesh& m, const std::vector<glm::vec4>& profile, int slices);
};

}  // namespace busline
