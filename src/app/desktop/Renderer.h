#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace bl {
class Camera;
class CutScene;
class Engine;
class Light;
class Object;
}  // namespace bl

namespace busline {

// Draws the loaded scene's visible shapes from its camera (or the playing cut-scene's), lit by
// its directional light, with flat shadows on the ground and a sky behind. Every shape of one
// kind goes out in one instanced draw, so a whole town costs a handful of draw calls.
// Needs a current OpenGL 3.3 core context for its whole life.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void draw(bl::Engine& engine, int width, int height);

    // What the last draw sent out, for reports.
    size_t instancesDrawn() const { return m_instancesDrawn; }

private:
    // The view the scene is seen through this frame.
    struct View {
        glm::vec3 eye{0, 10, -20};
        glm::vec3 forward{0, 0, 1};
        glm::vec3 up{0, 1, 0};
        float fieldOfView = 60;
        float near = 0.1f;
        float far = 1000;
    };
    // What the walk through the scene met besides shapes; pointers live for one draw.
    struct Found {
        const bl::CutScene* cutScene = nullptr;
        const bl::Camera* camera = nullptr;
        const bl::Light* light = nullptr;
    };
    enum Pass { kOpaque, kGround, kShadows, kClear };
    static constexpr int kKinds = 6;
    // As the instance buffer holds it, with the shape's top height after it.
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec3 pattern{0.0f};  // the pattern's number and its offset
        float top = 0;
    };
    struct Shape {
        uint32_t vao = 0;
        uint32_t vertexBuffer = 0;
        uint32_t indexBuffer = 0;
        uint32_t instanceBuffer = 0;
        int32_t indexCount = 0;
        std::vector<Instance> opaque;
        std::vector<Instance> ground;   // flat on the ground, drawn after the others
        std::vector<Instance> clear;    // drawn after the opaque ones, blended
        std::vector<Instance> casters;  // tall enough to throw a shadow
    };

    void collect(const bl::Object& object, Found& found);
    static View viewFrom(const Found& found);
    void drawShapes(Pass pass);
    void drawSky(const View& view, const glm::mat4& inverseViewProjection, const glm::vec3& horizon,
                 const glm::vec3& zenith);
    static uint32_t compile(const char* vertex, const char* fragment);

    std::array<Shape, kKinds> m_shapes;
    uint32_t m_sceneProgram = 0;
    uint32_t m_skyProgram = 0;
    uint32_t m_skyVao = 0;
    size_t m_instancesDrawn = 0;
    glm::vec3 m_lightDirection{0.3f, -1, 0.4f};
    glm::vec3 m_lightColor{1, 1, 1};
};

}  // namespace busline
