#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/Atmosphere.h"
#include "app/desktop/ModelLoader.h"
#include "app/desktop/SceneRoots.h"
#include "app/desktop/SceneTarget.h"
#include "app/desktop/SpatialGrid.h"
#include "platform/core/Object.h"

namespace bl {
class Camera;
class CutScene;
class Engine;
class HeightfieldCollider;
class Light;
class ModelRenderer;
class Object;
}  // namespace bl

namespace busline {

// Draws the loaded scene's visible shapes and models from its camera (or the playing
// cut-scene's), lit by the level's time of day or the scene's directional light, with flat
// shadows on the ground, a sky behind and rain when the level's weather has it. Every shape of
// one kind, and every node of one model (its parts merged into a mesh or two), goes out in one
// instanced draw a pass, so a whole town costs about a hundred draw calls. Models are read from
// content/models/<name>.glb on first use; one that cannot be read is reported once and not
// drawn. A heightfield is drawn as its lit ground, from the grid its physics reads. What never
// moves (the town, the map's roads and buildings) is filed once in a grid by place, so a frame
// only walks the moving objects and asks the grid for what the view may see.
// Needs a current OpenGL 3.3 core context for its whole life.
class Renderer {
public:
    explicit Renderer(std::filesystem::path contentRoot);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void draw(bl::Engine& engine, int width, int height);

    // What the last draw sent out, for reports: the shapes seen (shadows aside), the draw calls
    // and the triangles of every pass.
    size_t instancesDrawn() const { return m_instancesDrawn; }
    size_t drawCalls() const { return m_drawCalls; }
    size_t trianglesDrawn() const { return m_triangles; }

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
    enum Pass { kOpaque, kGround, kShadows, kClear, kGlow };
    enum SceneProgram {
        kModelProgram,
        kPlainProgram,
        kPatternProgram,
        kShadowProgram,
        kGlowProgram,
        kScenePrograms
    };
    static constexpr int kBuiltInShapes = 6;
    // As the instance buffer holds it, with the part's top height after it.
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 emissive;  // its own light; w lights it whatever the time of day
        float top = 0;
        glm::vec4 bounds{0.0f};   // a sphere round it, for leaving out what the view misses
        glm::vec4 pattern{0.0f};  // a built-in shape's pattern number, then its offset
    };
    // A vertex's own colour and light; light.w is 1 where the instance's colour tints it.
    struct Paint {
        glm::vec4 color{1.0f};
        glm::vec4 light{0, 0, 0, 1};
    };
    struct Shape {
        uint32_t vao = 0;
        uint32_t paintBuffer = 0;
        uint32_t vertexBuffer = 0;
        uint32_t indexBuffer = 0;
        uint32_t instanceBuffer = 0;
        int32_t indexCount = 0;
        std::vector<Instance> opaque;
        std::vector<Instance> ground;   // flat on the ground, drawn after the others
        std::vector<Instance> clear;    // drawn after the opaque ones, blended
        std::vector<Instance> casters;  // tall enough to throw a shadow
        std::vector<Instance> glow;     // light cast by lamps and headlights, added in the dark
        float nearest = 0;              // squared distance of its nearest opaque instance
        bool wide = false;  // its faces may be tens of metres across (a street, a field)
    };
    // A model as the renderer keeps it: its nodes and, for each node, the meshes its parts
    // merge into, one for each way of drawing them.
    struct Model {
        bool ok = false;
        bool animated = false;  // it has limbs that swing
        float radius = 0;       // a sphere round it at rest, in its own frame
        std::vector<ModelData::Node> nodes;
        struct Group {
            size_t shape = 0;
            glm::vec3 low{0.0f}, high{0.0f};  // its bounds in its node's frame
            bool painted = false;             // it has parts the object's colour tints
            bool light = false;               // light cast on the ground, drawn in the dark
            bool seeThrough = false;
            bool castsShadow = false;
        };
        std::vector<std::vector<Group>> nodeGroups;
    };
    // How far a moving figure has walked, for its stride.
    struct Walk {
        glm::vec3 last{0.0f};
        float phase = 0;
        float amount = 0;  // 0 standing, 1 walking
        uint64_t frame = 0;
    };

    size_t upload(const MeshBuilder::Mesh& mesh, const std::vector<Paint>& paint);
    void collect(const bl::Object& object, Found& found);
    // The object's own shapes, models and view objects, not its children's.
    void collectOwn(const bl::Object& object, Found& found, bool evenInactive);
    // Files what never moves in the grid again when the scenes' roots have changed.
    void refreshGrid(bl::Engine& engine);
    void file(bl::Object& object);
    // A sphere round everything the object draws, from the instances it adds.
    bool boundsOf(const bl::Object& object, glm::vec4& sphere);
    void add(Shape& s, Instance in, glm::vec3 low, glm::vec3 high, bool glow, bool seeThrough,
             bool castsShadow);
    void addModel(const bl::Object& object, const bl::ModelRenderer& renderer);
    void addTerrain(const bl::HeightfieldCollider& terrain);
    Model* model(const std::string& name);
    float walkAmount(const bl::Object& object, float& phase);
    Atmosphere atmosphere(bl::Engine& engine, const Found& found);
    static View viewFrom(const Found& found);
    void drawShapes(Pass pass);
    void drawInstances(Shape& s, SceneProgram program, const Instance* first, size_t count);
    void drawSky(const View& view, const glm::mat4& inverseViewProjection, const Atmosphere& air);
    void drawRain(const glm::mat4& viewProjection, const View& view, float time,
                  const Atmosphere& air);
    static uint32_t compile(const char* vertex, const char* fragment);

    std::filesystem::path m_contentRoot;
    std::vector<Shape> m_shapes;
    std::vector<size_t> m_order;  // the shapes, those with the nearest opaque instance first
    std::map<std::string, Model> m_models;
    // Each terrain grid drawn so far: its shape and its bounds in the terrain's frame.
    struct Terrain {
        size_t shape = 0;
        glm::vec3 low{0.0f}, high{0.0f};
    };
    std::map<std::string, Terrain> m_terrains;
    bool m_terrainDrawn = false;  // flat shadows would float over its hollows
    std::unordered_map<uint64_t, Walk> m_walks;
    std::vector<glm::mat4> m_nodeWorld;  // scratch for one model's node transforms
    SpatialGrid m_grid{64};
    std::vector<bl::ObjectHandle> m_filed;   // the grid's items, by number
    std::vector<bl::ObjectHandle> m_moving;  // subtrees walked every frame
    SceneRoots m_roots;                      // the roots the grid was filed from
    uint64_t m_frame = 0;
    double m_realTime = 0;
    std::string m_atmosphereError;      // the last one reported
    std::vector<std::string> m_errors;  // models that could not be read, for the log
    std::array<uint32_t, kScenePrograms> m_scenePrograms{};
    uint32_t m_programInUse = 0;
    uint32_t m_skyProgram = 0;
    uint32_t m_rainProgram = 0;
    uint32_t m_emptyVao = 0;
    size_t m_instancesDrawn = 0;
    size_t m_drawCalls = 0;
    size_t m_triangles = 0;
    SceneTarget m_target;  // the 3D scene at the quality's render scale
};

}  // namespace busline
