#include "app/desktop/Renderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/Frustum.h"
#include "app/desktop/Indicators.h"
#include "app/desktop/MeshBuilder.h"
#include "app/desktop/SceneRoots.h"
#include "app/desktop/TerrainMesh.h"
#include "platform/anim/Animator.h"
#include "platform/anim/CutScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Sky.h"
#include "state/LevelHost.h"

namespace busline {

namespace {

// A name's place here is also the place of its shape in m_shapes, since the constructor uploads
// them in this order. Reordering the list without changing kCapsule would give the wrong shape the
// capsule's taller bounds.
constexpr const char* kKindNames[] = {"box", "plane", "cylinder", "sphere", "capsule", "cone"};
constexpr int kCapsule = 4;

// Shadows land on a plane just above the road surfaces and markings.
constexpr float kShadowHeight = 0.05f;
// Shapes whose top is lower than this lie on the ground and throw no shadow.
constexpr float kCasterHeight = 0.3f;
// The longest a shadow is, for its caster's height.
constexpr float kLongestShadow = 1.4f;
// Farther off, shadows are too small to see and not worth their pixels.
constexpr float kShadowReach = 120;
// A part is left out when its bounding sphere's radius is less than this share of the view's
// half height: about three pixels of a 720-line picture.
constexpr float kSmallestOnScreen = 0.008f;
// Lamp pools and headlight beams farther off are slivers of a few pixels.
constexpr float kGlowReach = 150;
// Small props (figures, bollards) are not drawn farther off than this, and middling ones
// (lamps, signals, trees, shelters) not beyond the second, where the fog has mostly hidden
// them; buildings go to the far plane.
constexpr float kSmallPropReach = 250;
constexpr float kMiddlePropReach = 300;
// A figure's stride: one swing of each leg forward and back over this distance.
constexpr float kStride = 1.5f;
// Raindrops fall in a box this size that moves with the eye.
constexpr int kRaindrops = 2400;

// Components that never move their object: what draws it and what it collides with.
bool isStill(const bl::Component& c) {
    return dynamic_cast<const bl::MeshRenderer*>(&c) ||
           dynamic_cast<const bl::ModelRenderer*>(&c) || dynamic_cast<const bl::BoxCollider*>(&c) ||
           dynamic_cast<const bl::MeshCollider*>(&c);
}

// Turns a mesh name into its index in m_shapes. The result -1, for a name not in the list, makes
// collect() pass the mesh over, so the 6 has to follow the length of kKindNames.
int kindIndex(const std::string& name) {
    for (int i = 0; i < 6; ++i) {
        if (name == kKindNames[i]) return i;
    }
    return -1;
}

// Lighting is worked out per vertex: the light is directional and the faces are flat, so it is
// the same across a face. So is the fog on models, whose faces are a few metres across: it grows
// with the squared distance, which would change by less than a shade between their corners;
// built-in shapes and the terrain (a street, a field) are large, and fog theirs per pixel. The
// scene's shaders are built once for each way of drawing (PASS: 0 lit, 1 shadow, 2 glow;
// PIXEL_FOG; PATTERNED for built-in shapes with a pattern): the software renderer runs both
// sides of a branch for every pixel, so what a draw does not need is left out of its program.
const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmissive;
// A model's own colours, merged into one mesh a node; w of aOwnLight is 1 where the instance's
// colour tints the vertex (a model's paint, every built-in shape).
layout(location = 8) in vec4 aOwnColor;
layout(location = 9) in vec4 aOwnLight;
// A built-in shape's pattern: its number, then how far it has scrolled.
layout(location = 10) in vec4 aPattern;
uniform mat4 uViewProjection;
uniform mat4 uFlatten;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLights;
uniform float uShadow;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform float uFog;
out vec4 vColor;
#if PIXEL_FOG
out vec3 vWorld;
#endif
#if PATTERNED
out vec2 vSurface;
flat out float vPattern;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
#if PATTERNED
    // A pattern repeats across each face of the unit shape: the top and bottom use x and z,
    // the sides run round the shape and up it; the offset moves it along.
    vSurface = (abs(aNormal.y) > 0.5 ? aPosition.xz : vec2(aPosition.x + aPosition.z, aPosition.y))
               + 0.5 - aPattern.yz;
    vPattern = aPattern.x;
#endif
    vec4 base = aOwnColor * mix(vec4(1.0), aColor, aOwnLight.w);
#if PASS == 1
    world = uFlatten * world;
    vColor = vec4(0.0, 0.0, 0.0, uShadow);
#elif PASS == 2
    vColor = vec4(base.rgb, base.a * uLights);
#else
    // For a rotation and a scale the inverse transpose is the matrix over the squared scales.
    mat3 m = mat3(aModel);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(scale2, vec3(1e-8))));
    float sun = max(dot(n, -uLightDirection), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = base.rgb * (uLightColor * sun * 0.75 + uAmbient * (1.0 + 0.73 * sky));
    lit += aOwnLight.rgb * aEmissive.rgb * max(uLights, aEmissive.w);
#if PIXEL_FOG
    vWorld = world.xyz;
    vColor = vec4(lit, base.a);
#else
    vec3 d = world.xyz - uEye;
    vColor = vec4(mix(lit, uHorizon, min(dot(d, d) * uFog, 0.85)), base.a);
#endif
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* kSceneFragment = R"(
in vec4 vColor;
#if PIXEL_FOG
in vec3 vWorld;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform float uFog;
#endif
#if PATTERNED
in vec2 vSurface;
flat in float vPattern;
#endif
out vec4 fragColor;
void main() {
    vec3 color = vColor.rgb;
#if PATTERNED
    vec2 f = fract(vSurface * 4.0);
    float shade = vPattern > 2.5 ? ((f.x < 0.5) != (f.y < 0.5) ? 1.0 : 0.0)
                : vPattern > 1.5
                    ? 0.5 + 0.5 * sin(6.2831853 * (vSurface.x * 4.0 +
                                                  0.25 * sin(6.2831853 * vSurface.y * 3.0)))
                    : (f.x < 0.5 ? 1.0 : 0.0);
    color = mix(color, color * 0.45 + vec3(0.08), shade);
#endif
#if PIXEL_FOG
    vec3 d = vWorld - uEye;
    color = mix(color, uHorizon, min(dot(d, d) * uFog, 0.85));
#endif
    fragColor = vec4(color, vColor.a);
}
)";

// The sky is drawn at the far plane after the shapes, so only the pixels they left are shaded.
// Below the horizon it is the horizon's colour, which the picture was cleared to, so the
// triangle is clipped at the horizon line: every point of the far plane has the same w, so how
// far a corner's direction points up is linear across the screen.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
noperspective out vec3 vDirection;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w - uEye;
    gl_ClipDistance[0] = (far.y - uEye.y * far.w) * sign(far.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The variable up is the sine of the angle above the horizon, held at 0 below it, so everything
// lower shows the horizon colour. The curve up * (2 - up) climbs fast at first: 30 degrees up
// gives 0.5, which is already 0.75 of the way to the zenith colour.
const char* kSkyFragment = R"(#version 330 core
noperspective in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
    float up = clamp(vDirection.y * inversesqrt(dot(vDirection, vDirection)), 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uZenith, up * (2.0 - up)), 1.0);
}
)";

// Rain: each drop a short streak, placed by a hash of its number in a box around the eye and
// falling with time; the box wraps, so the drops never run out.
const char* kRainVertex = R"(#version 330 core
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform float uTime;
out float vAlpha;
vec3 hash(float n) {
    return fract(sin(vec3(n * 12.9898, n * 78.233, n * 37.719)) * 43758.5453);
}
void main() {
    float drop = float(gl_VertexID / 2);
    vec3 box = vec3(44.0, 26.0, 44.0);
    vec3 r = hash(drop);
    vec3 p = r * box;
    p.y -= uTime * (16.0 + 4.0 * r.x);
    p.x += uTime * 1.5;
    p = mod(p - uEye + box * 0.5, box) + uEye - box * 0.5;
    if ((gl_VertexID & 1) == 1) p += vec3(-0.06, 0.7, 0.0);
    vAlpha = 0.45;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// The alpha takes effect through the blending that draw() leaves switched on for the rain.
const char* kRainFragment = R"(#version 330 core
in float vAlpha;
uniform vec3 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(uColor, vAlpha); }
)";

// Returns a compiled shader that the caller must delete. On failure the shader is deleted here and
// the driver's log is thrown as the message, cut to what fits the buffer.
uint32_t compileStage(GLenum stage, const char* source) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("a shader did not compile: ") + log);
    }
    return s;
}

// Looks the uniform up by name at each call. A name the linked program doesn't use gives -1, which
// the glUniform calls silently ignore, so a misspelt name shows up as a wrong picture and not as
// an error.
GLint at(uint32_t program, const char* name) { return glGetUniformLocation(program, name); }

// The top of a box of bounds under this transform, in world height.
float topOf(const glm::mat4& m, glm::vec3 low, glm::vec3 high) {
    glm::vec3 centre = (low + high) * 0.5f, half = (high - low) * 0.5f;
    // Height depends on the y row of the matrix alone, m[column][1]. The absolute values pick the
    // highest corner whatever the rotation or mirroring: a unit cube scaled 4 high and centred at
    // y = 2 gives 2 + 0 + 4 * 0.5 = 4.
    return m[3][1] + glm::dot(glm::vec3(m[0][1], m[1][1], m[2][1]), centre) +
           std::abs(m[0][1]) * half.x + std::abs(m[1][1]) * half.y + std::abs(m[2][1]) * half.z;
}

// The longest of a transform's axes: how much it scales a sphere.
float scaleOf(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])),
                               glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

glm::mat4 localOf(glm::vec3 translation, glm::quat rotation, glm::vec3 scale) {
    return glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

// The nearest animator wins, starting with the object itself and going up through its parents, so
// a model hung below an animated object still finds the flags for its doors. Null when there is
// none.
const bl::Animator* animatorOf(const bl::Object& object) {
    for (const bl::Object* o = &object; o; o = o->parent()) {
        if (const auto* a = o->get<bl::Animator>()) return a;
    }
    return nullptr;
}

// Searches the direct children, not deeper ones, and returns the first match. An empty name
// matches nothing; otherwise an unnamed model node would be bound to an unnamed child.
const bl::Object* childNamed(const bl::Object& object, const std::string& name) {
    if (name.empty()) return nullptr;
    for (const auto& c : object.children()) {
        if (c->name() == name) return c.get();
    }
    return nullptr;
}

}  // namespace

// Builds a program from two sources and throws if either stage or the link fails. The caller owns
// the program returned.
uint32_t Renderer::compile(const char* vertex, const char* fragment) {
    GLuint v = compileStage(GL_VERTEX_SHADER, vertex);
    GLuint f = compileStage(GL_FRAGMENT_SHADER, fragment);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The shaders are still attached, so this just marks them; OpenGL frees them when the program
    // itself is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("a shader program did not link: ") + log);
    }
    return p;
}

Renderer::Renderer(std::filesystem::path contentRoot) : m_contentRoot(std::move(contentRoot)) {
    for (int program = 0; program < kScenePrograms; ++program) {
        auto define = [](const char* name, int value) {
            return std::string("#define ") + name + " " + std::to_string(value) + "\n";
        };
        const std::string head =
            "#version 330 core\n" +
            define("PASS", program == kShadowProgram ? 1
                           : program == kGlowProgram ? 2
                                                     : 0) +
            define("PIXEL_FOG", program == kPlainProgram || program == kPatternProgram) +
            define("PATTERNED", program == kPatternProgram);
        m_scenePrograms[program] =
            compile((head + kSceneVertex).c_str(), (head + kSceneFragment).c_str());
    }
    m_skyProgram = compile(kSkyVertex, kSkyFragment);
    m_rainProgram = compile(kRainVertex, kRainFragment);
    glGenVertexArrays(1, &m_emptyVao);
    for (int k = 0; k < kBuiltInShapes; ++k) {
        MeshBuilder::Mesh mesh = MeshBuilder::build(kKindNames[k]);
        m_shapes[upload(mesh, std::vector<Paint>(mesh.vertices.size(), Paint{}))].wide = true;
    }
    glBindVertexArray(0);
}

// Puts a mesh on the graphics card and returns its index in m_shapes, which stays right as more
// shapes are added. The paint must hold one entry per vertex, in the same order, since one index
// fetches from both buffers.
size_t Renderer::upload(const MeshBuilder::Mesh& mesh, const std::vector<Paint>& paint) {
    Shape& s = m_shapes.emplace_back();
    s.indexCount = static_cast<int32_t>(mesh.indices.size());
    glGenVertexArrays(1, &s.vao);
    glBindVertexArray(s.vao);
    glGenBuffers(1, &s.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshBuilder::Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The location numbers here and below are those written in kSceneVertex, and the two must
    // change together. Position is taken to be the first member of Vertex, hence the null offset.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshBuilder::Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshBuilder::Vertex),
                          reinterpret_cast<void*>(offsetof(MeshBuilder::Vertex, normal)));
    glGenBuffers(1, &s.paintBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, s.paintBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(paint.size() * sizeof(Paint)),
                 paint.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Paint), nullptr);
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Paint),
                          reinterpret_cast<void*>(offsetof(Paint, light)));
    glGenBuffers(1, &s.indexBuffer);
    // The vertex array remembers this binding, so it must be made while s.vao is bound;
    // drawShapes() then needs to bind nothing but the vertex array to have the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Holds no data yet: drawShapes() fills it before each draw. The attribute pointers below
    // refer to the buffer by its name, so they stay valid when its storage is replaced.
    glGenBuffers(1, &s.instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    // A mat4 attribute takes four locations, one a column, here 2 to 5 at byte offsets 0, 16, 32
    // and 48. This relies on the matrix being the first member of Instance.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(c * sizeof(glm::vec4)));
        // Divisor 1 moves the attribute on once an instance instead of once a vertex.
        glVertexAttribDivisor(2 + c, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, emissive)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, pattern)));
    glVertexAttribDivisor(10, 1);
    glBindVertexArray(0);
    return m_shapes.size() - 1;
}

Renderer::~Renderer() {
    for (Shape& s : m_shapes) {
        glDeleteBuffers(1, &s.vertexBuffer);
        glDeleteBuffers(1, &s.indexBuffer);
        glDeleteBuffers(1, &s.instanceBuffer);
        glDeleteBuffers(1, &s.paintBuffer);
        glDeleteVertexArrays(1, &s.vao);
    }
    glDeleteVertexArrays(1, &m_emptyVao);
    for (uint32_t program : m_scenePrograms)
        glDeleteProgram(program);
    glDeleteProgram(m_skyProgram);
    glDeleteProgram(m_rainProgram);
}

Renderer::Model* Renderer::model(const std::string& name) {
    auto found = m_models.find(name);
    if (found != m_models.end()) return found->second.ok ? &found->second : nullptr;
    Model& m = m_models[name];
    ModelData data;
    std::string error;
    if (!bl::ModelRenderer::plainName(name)) return nullptr;  // its component has said so
    if (!ModelLoader::load(m_contentRoot / "models" / (name + ".glb"), data, error)) {
        m_errors.push_back("model '" + name + "' is not drawn: " + error);
        return nullptr;
    }
    m.ok = true;
    std::vector<std::pair<glm::vec3, glm::vec3>> bounds;
    for (const ModelData::Primitive& p : data.primitives) {
        glm::vec3 low(0.0f), high(0.0f);
        if (!p.mesh.vertices.empty()) low = high = p.mesh.vertices.front().position;
        for (const MeshBuilder::Vertex& v : p.mesh.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
        bounds.emplace_back(low, high);
    }
    // A part that lies on the surface of a bigger one of its node (windows on a facade) throws
    // no shadow of its own, and goes before the bigger one, so the depth test spares the
    // pixels it hides.
    auto onSurface = [&](const ModelData::Node& n, int a) {
        for (int b : n.primitives) {
            auto [inLow, inHigh] = bounds[static_cast<size_t>(a)];
            auto [outLow, outHigh] = bounds[static_cast<size_t>(b)];
            glm::vec3 in = inHigh - inLow, out = outHigh - outLow;
            float vin = in.x * in.y * in.z, vout = out.x * out.y * out.z;
            if (a == b || vin > vout || (vin == vout && a < b)) continue;
            const float slack = 0.15f;
            if (glm::all(glm::greaterThanEqual(inLow, outLow - slack)) &&
                glm::all(glm::lessThanEqual(inHigh, outHigh + slack)))
                return true;
        }
        return false;
    };
    // Each node's parts merge into a few meshes, one for each way they are drawn, so a model
    // costs a draw call a node and pass rather than one a material.
    enum Kind { kSurface, kBody, kSeeThrough, kLight, kKindCount };
    m.nodeGroups.resize(data.nodes.size());
    for (size_t n = 0; n < data.nodes.size(); ++n) {
        const ModelData::Node& node = data.nodes[n];
        std::array<MeshBuilder::Mesh, kKindCount> meshes;
        std::array<std::vector<Paint>, kKindCount> paints;
        std::array<Model::Group, kKindCount> groups;
        std::array<bool, kKindCount> used{};
        for (int p : node.primitives) {
            const ModelData::Primitive& prim = data.primitives[static_cast<size_t>(p)];
            Kind kind = prim.role == ModelData::Role::glow ? kLight
                        : prim.color.a < 1                 ? kSeeThrough
                        : onSurface(node, p)               ? kSurface
                                                           : kBody;
            MeshBuilder::Mesh& mesh = meshes[kind];
            auto base = static_cast<uint32_t>(mesh.vertices.size());
            mesh.vertices.insert(mesh.vertices.end(), prim.mesh.vertices.begin(),
                                 prim.mesh.vertices.end());
            for (uint32_t i : prim.mesh.indices)
                mesh.indices.push_back(base + i);
            bool painted = prim.role == ModelData::Role::paint;
            paints[kind].insert(paints[kind].end(), prim.mesh.vertices.size(),
                                Paint{prim.color, glm::vec4(prim.emissive, painted ? 1 : 0)});
            Model::Group& g = groups[kind];
            auto [low, high] = bounds[static_cast<size_t>(p)];
            g.low = used[kind] ? glm::min(g.low, low) : low;
            g.high = used[kind] ? glm::max(g.high, high) : high;
            g.painted = g.painted || painted;
            used[kind] = true;
        }
        for (int kind = 0; kind < kKindCount; ++kind) {
            if (!used[kind]) continue;
            Model::Group& g = groups[kind];
            g.shape = upload(meshes[kind], paints[kind]);
            g.light = kind == kLight;
            g.seeThrough = kind == kSeeThrough;
            g.castsShadow = kind == kBody;
            m.nodeGroups[n].push_back(g);
        }
    }
    // How big the whole model stands at rest, to tell a small prop from a large one.
    std::vector<glm::mat4> rest(data.nodes.size());
    glm::vec3 low(0.0f), high(0.0f);
    bool any = false;
    for (size_t n = 0; n < data.nodes.size(); ++n) {
        const ModelData::Node& node = data.nodes[n];
        rest[n] = (node.parent < 0 ? glm::mat4(1.0f) : rest[static_cast<size_t>(node.parent)]) *
                  localOf(node.translation, node.rotation, node.scale);
        for (const Model::Group& g : m.nodeGroups[n]) {
            glm::vec3 c(rest[n] * glm::vec4((g.low + g.high) * 0.5f, 1.0f));
            float r = glm::length(g.high - g.low) * 0.5f * scaleOf(rest[n]);
            low = any ? glm::min(low, c - r) : c - r;
            high = any ? glm::max(high, c + r) : c + r;
            any = true;
        }
    }
    m.radius = glm::length(high - low) * 0.5f;
    m.nodes = std::move(data.nodes);
    for (const ModelData::Node& n : m.nodes)
        m.animated = m.animated || n.swing != 0;
    return &m;
}

void Renderer::add(Shape& s, Instance in, glm::vec3 low, glm::vec3 high, bool glow, bool seeThrough,
                   bool castsShadow) {
    const glm::mat4& m = in.model;
    glm::vec3 centre = (low + high) * 0.5f, half = (high - low) * 0.5f;
    in.bounds = glm::vec4(glm::vec3(m * glm::vec4(centre, 1.0f)), glm::length(half) * scaleOf(m));
    in.top = topOf(m, low, high);
    if (glow) {
        s.glow.push_back(in);
        return;
    }
    bool flat = in.top < kCasterHeight;
    (seeThrough ? s.clear : flat ? s.ground : s.opaque).push_back(in);
    if (castsShadow && !flat) s.casters.push_back(in);
}

// Follows how far the object has moved since the last frame and turns it into a stride. Returns
// how strongly the limbs swing, 0 at rest to 1 in full walk, and sets phase to the angle within
// the stride.
float Renderer::walkAmount(const bl::Object& object, float& phase) {
    // Slot and generation together name one object, so a new object in a reused slot doesn't
    // inherit the walk of the old one.
    uint64_t key = static_cast<uint64_t>(object.slot()) << 32 | object.generation();
    glm::vec3 here = object.position();
    auto [it, fresh] = m_walks.try_emplace(key);
    Walk& w = it->second;
    // A new entry has no earlier position to measure from, so its first frame records the place
    // and moves nothing.
    if (!fresh) {
        // Height is left out, so being lifted or dropped doesn't move the legs.
        glm::vec2 step(here.x - w.last.x, here.z - w.last.z);
        float d = glm::length(step);
        // A jump (a figure placed somewhere new) is not a step.
        bool moving = d > 1e-4f && d < 2.0f;
        // Driven by distance and not by time, which keeps the feet in step with the ground at any
        // speed: 0.75 units is half of kStride and advances the phase by pi.
        if (moving) w.phase += d / kStride * glm::two_pi<float>();
        // Eases the swing in and out over about seven frames, so the limbs settle when the figure
        // stops instead of snapping straight.
        w.amount = glm::clamp(w.amount + (moving ? 0.15f : -0.15f), 0.0f, 1.0f);
    }
    w.last = here;
    w.frame = m_frame;
    phase = w.phase;
    return w.amount;
}

void Renderer::addModel(const bl::Object& object, const bl::ModelRenderer& renderer) {
    Model* m = model(renderer.model);
    if (!m) return;
    const glm::vec4 tint(renderer.color.r, renderer.color.g, renderer.color.b, renderer.color.a);
    const bl::Animator* animator = animatorOf(object);
    float phase = 0;
    float walking = m->animated ? walkAmount(object, phase) : 0;
    // Indicators flash on the side the steered wheels point to.
    int steering = 0;

    m_nodeWorld.resize(m->nodes.size());
    const glm::mat4 base = object.worldMatrix();
    for (size_t i = 0; i < m->nodes.size(); ++i) {
        const ModelData::Node& n = m->nodes[i];
        if (const bl::Object* bound = childNamed(object, n.name)) {
            m_nodeWorld[i] = bound->worldMatrix();
            if (int side = steeredSide(bound->localRotation())) steering = side;
        } else {
            glm::vec3 t = n.translation;
            if (!n.opensWith.empty() && animator && animator->getBool(n.opensWith))
                t += n.openOffset;
            glm::quat r = n.rotation;
            if (n.swing != 0 && walking > 0) {
                float a = std::sin(phase + glm::pi<float>() * static_cast<float>(n.phase));
                r = r * glm::angleAxis(glm::radians(n.swing * walking * a), glm::vec3(1, 0, 0));
            }
            m_nodeWorld[i] = (n.parent < 0 ? base : m_nodeWorld[static_cast<size_t>(n.parent)]) *
                             localOf(t, r, n.scale);
        }
    }
    // Small props (figures, bins, bollards) throw no shadow: it would be a smudge of a few
    // pixels that costs a draw of its own.
    const bool small = m->radius * scaleOf(base) < m_grid.smallRadius;
    for (size_t i = 0; i < m->nodes.size(); ++i) {
        const ModelData::Node& n = m->nodes[i];
        // Its own light as the model has it; an indicator's only while it flashes, and then
        // whatever the time of day.
        glm::vec4 light(1, 1, 1, 0);
        if (n.blink != 0)
            light = indicatorLit(n.blink, steering, m_realTime) ? glm::vec4(1) : glm::vec4(0);
        for (const Model::Group& g : m->nodeGroups[i]) {
            if (g.painted && tint.a <= 0) continue;
            bool seeThrough = g.seeThrough || (g.painted && tint.a < 1);
            add(m_shapes[g.shape], Instance{m_nodeWorld[i], tint, light, 0}, g.low, g.high, g.light,
                seeThrough, g.castsShadow && !seeThrough && !small);
        }
    }
}

void Renderer::addTerrain(const bl::HeightfieldCollider& terrain) {
    std::shared_ptr<const bl::HeightGrid> grid = terrain.grid();
    if (!grid) return;  // not read yet, or refused (its component has said so)
    const std::string key = terrain.file + "|" + terrain.surfaceFile + "|" +
                            std::to_string(grid->columns) + "x" + std::to_string(grid->rows) + "|" +
                            std::to_string(terrain.spacing) + "|" +
                            std::to_string(terrain.heightScale);
    auto [it, fresh] = m_terrains.try_emplace(key);
    Terrain& drawn = it->second;
    if (fresh) {
        TerrainMesh::Built built = TerrainMesh::build(*grid, terrain.spacing);
        std::vector<Paint> paint;
        paint.reserve(built.colors.size());
        for (const glm::vec4& color : built.colors)
            paint.push_back(Paint{color, glm::vec4(0.0f)});
        drawn = {upload(built.mesh, paint), built.low, built.high};
        m_shapes[drawn.shape].wide = true;
    }
    add(m_shapes[drawn.shape],
        Instance{terrain.object().worldMatrix(), glm::vec4(1.0f), glm::vec4(0.0f), 0}, drawn.low,
        drawn.high, false, false, false);
    m_terrainDrawn = true;
}

void Renderer::collect(const bl::Object& object, Found& found) {
    if (!object.activeInHierarchy()) return;
    collectOwn(object, found, false);
    for (const auto& child : object.children())
        collect(*child, found);
}

void Renderer::collectOwn(const bl::Object& object, Found& found, bool evenInactive) {
    for (const auto& c : object.components()) {
        if (!evenInactive && !c->activeAndEnabled()) continue;
        if (auto* mesh = dynamic_cast<const bl::MeshRenderer*>(c.get())) {
            int kind = kindIndex(mesh->mesh);
            if (kind < 0) continue;
            Instance in{object.worldMatrix(),
                        {mesh->color.r, mesh->color.g, mesh->color.b, mesh->color.a},
                        glm::vec4(0.0f)};
            if (in.color.a <= 0) continue;
            // An unknown pattern is drawn plain (its component has said so).
            const int pattern = std::max(bl::MeshRenderer::patternNumber(mesh->texture), 0);
            in.pattern = {static_cast<float>(pattern), mesh->textureOffset.x, mesh->textureOffset.y,
                          0};
            // The capsule is two units tall, every other shape fits the unit cube.
            glm::vec3 half(0.5f, kind == kCapsule ? 1.0f : 0.5f, 0.5f);
            const bool small = glm::length(half) * scaleOf(in.model) < m_grid.smallRadius;
            add(m_shapes[static_cast<size_t>(kind)], in, -half, half, false, in.color.a < 1,
                in.color.a >= 0.5f && !small);
        } else if (auto* model = dynamic_cast<const bl::ModelRenderer*>(c.get())) {
            addModel(object, *model);
        } else if (auto* ground = dynamic_cast<const bl::HeightfieldCollider*>(c.get())) {
            addTerrain(*ground);
        } else if (auto* cut = dynamic_cast<const bl::CutScene*>(c.get())) {
            if (!found.cutScene) found.cutScene = cut;
        } else if (auto* camera = dynamic_cast<const bl::Camera*>(c.get())) {
            if (!found.camera) found.camera = camera;
        } else if (auto* light = dynamic_cast<const bl::Light*>(c.get())) {
            if (!found.light) found.light = light;
        }
    }
}

void Renderer::refreshGrid(bl::Engine& engine) {
    const std::vector<bl::Object*> roots = SceneRoots::of(engine, true);
    if (!m_roots.changed(roots)) return;
    m_grid.clear();
    m_filed.clear();
    m_moving.clear();
    for (bl::Object* root : roots)
        file(*root);
}

void Renderer::file(bl::Object& object) {
    // Shapes and models, and the colliders that come with them, stay where they are put; any
    // other component may move its object or its children.
    for (const auto& c : object.components()) {
        if (!isStill(*c)) {
            m_moving.push_back(object.handle());
            return;
        }
    }
    glm::vec4 sphere;
    if (boundsOf(object, sphere)) {
        m_grid.insert(static_cast<uint32_t>(m_filed.size()), glm::vec3(sphere), sphere.w);
        m_filed.push_back(object.handle());
    }
    for (const auto& child : object.children())
        file(*child);
}

bool Renderer::boundsOf(const bl::Object& object, glm::vec4& sphere) {
    // The lists are empty between frames' draws, so all they hold now is the object's.
    Found ignored;
    collectOwn(object, ignored, true);
    glm::vec3 low(0.0f), high(0.0f);
    bool any = false;
    for (Shape& s : m_shapes) {
        for (std::vector<Instance>* list : {&s.opaque, &s.ground, &s.clear, &s.glow}) {
            for (const Instance& in : *list) {
                glm::vec3 c(in.bounds);
                low = any ? glm::min(low, c - in.bounds.w) : c - in.bounds.w;
                high = any ? glm::max(high, c + in.bounds.w) : c + in.bounds.w;
                any = true;
            }
            list->clear();
        }
        s.casters.clear();
    }
    sphere = glm::vec4((low + high) * 0.5f, glm::length(high - low) * 0.5f);
    return any;
}

// A cut scene with a camera path decides where to look from, ahead of the scene's camera, which
// then lends its field of view and far distance. With neither, the defaults of View stand.
Renderer::View Renderer::viewFrom(const Found& found) {
    View view;
    if (found.cutScene && !found.cutScene->cameraPath.empty()) {
        bl::CameraKey key = found.cutScene->cameraNow();
        view.eye = key.position;
        glm::vec3 d = key.lookAt - key.position;
        // If the point looked at is the eye itself there is no direction, and normalizing would
        // give NaN; the default forward is kept.
        if (glm::dot(d, d) > 1e-8f) view.forward = glm::normalize(d);
        if (found.camera) {
            view.fieldOfView = found.camera->fieldOfView;
            view.far = found.camera->far;
        }
    } else if (found.camera) {
        const bl::Object& o = found.camera->object();
        view.eye = o.position();
        view.forward = o.forward();
        view.up = o.up();
        view.fieldOfView = found.camera->fieldOfView;
        view.near = found.camera->near;
        view.far = found.camera->far;
    }
    return view;
}

Atmosphere Renderer::atmosphere(bl::Engine& engine, const Found& found) {
    // A level looks as its record says; elsewhere the scene's own light holds.
    const LevelHost* host = LevelHost::current.get();
    if (const LevelInfo* level = host ? host->levelRecord() : nullptr) {
        std::string error;
        Atmosphere a = Atmosphere::of(level->timeOfDay, level->weather, error);
        if (!error.empty() && error != m_atmosphereError)
            engine.log().warning("Level " + std::to_string(host->playedLevel() + 1) + ": " + error);
        m_atmosphereError = error;
        return a;
    }
    Atmosphere a;
    // A scene that chose its own sky has it; the fog fades into the same horizon.
    if (const auto* sky = engine.system<bl::Sky>(); sky && sky->material()) {
        const bl::SkyMaterial& m = *sky->material();
        a.horizon = {m.horizon.r, m.horizon.g, m.horizon.b};
        a.zenith = {m.zenith.r, m.zenith.g, m.zenith.b};
    }
    if (found.light) {
        const bl::Object& o = found.light->object();
        a.sunDirection = glm::normalize(o.forward());
        const bl::Color& c = found.light->color;
        a.sunColor = glm::vec3(c.r, c.g, c.b) * found.light->intensity;
    }
    return a;
}

void Renderer::draw(bl::Engine& engine, int width, int height) {
    ++m_frame;
    m_realTime = engine.clock().realTime;
    m_terrainDrawn = false;
    for (Shape& s : m_shapes) {
        s.opaque.clear();
        s.ground.clear();
        s.clear.clear();
        s.casters.clear();
        s.glow.clear();
    }
    refreshGrid(engine);
    Found found;
    for (const bl::ObjectHandle& o : m_moving) {
        if (const bl::Object* object = o.get()) collect(*object, found);
    }
    std::erase_if(m_walks, [&](const auto& w) { return w.second.frame != m_frame; });
    for (const std::string& e : m_errors)
        engine.log().error(e);
    m_errors.clear();

    Atmosphere air = atmosphere(engine, found);
    glm::vec3 lightDirection = air.sunDirection;
    // Shadows fall along a steeper line than a low sun's: a morning or evening shadow several
    // times a building's height would darken whole streets and cost their pixels over again.
    float down = std::max(-lightDirection.y, 0.2f);
    glm::vec2 across(lightDirection.x, lightDirection.z);
    if (float length = glm::length(across); length > down * kLongestShadow)
        across *= down * kLongestShadow / length;
    const glm::vec3 shadowDirection = glm::normalize(glm::vec3(across.x, -down, across.y));

    View view = viewFrom(found);
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // The world is left-handed, x right, y up, z forward, as its objects see it.
    glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(view.fieldOfView), aspect, view.near, view.far);
    glm::mat4 viewMatrix = glm::lookAtLH(view.eye, view.eye + view.forward, view.up);
    glm::mat4 viewProjection = projection * viewMatrix;

    // The quality preset: whether shadows are drawn and how far, and how far anything is.
    const auto* quality = engine.system<bl::QualitySettings>();
    const bool shadows = !quality || quality->shadows();
    const float shadowReach = quality ? quality->shadowDistance() : kShadowReach;
    const float drawReach = quality ? quality->drawDistance() : view.far;

    // What lies wholly outside the view is left out; a shadow can fall into the view from a
    // little outside it. What never moves is asked of the grid, by whole cells.
    const Frustum frustum(viewProjection);
    float shadowMargin = 4 + 30 * kLongestShadow;
    SpatialGrid::Question inView{&frustum, shadowMargin, view.eye, kSmallPropReach};
    inView.middleReach = kMiddlePropReach;
    for (uint32_t item : m_grid.visible(inView)) {
        const bl::Object* object = m_filed[item].get();
        if (object && object->activeInHierarchy()) collectOwn(*object, found, false);
    }
    auto outside = [&](const Instance& in, float margin) {
        return frustum.outside(glm::vec3(in.bounds), in.bounds.w, margin);
    };
    // What would cover a few pixels at most is left out too: a figure across the town.
    const float smallest = kSmallestOnScreen * std::tan(glm::radians(view.fieldOfView) / 2);
    auto tiny = [&](const Instance& in) {
        const float away = glm::distance(glm::vec3(in.bounds), view.eye);
        return in.bounds.w < smallest * away || away - in.bounds.w > drawReach;
    };
    // Near shapes first, then the flat ones on the ground, top layer first (markings, then
    // streets, then grass): the depth test then spares the shading of what they hide.
    for (Shape& shape : m_shapes) {
        for (std::vector<Instance>* list :
             {&shape.opaque, &shape.ground, &shape.clear, &shape.glow})
            std::erase_if(*list, [&](const Instance& in) { return outside(in, 0) || tiny(in); });
        std::erase_if(shape.casters, [&](const Instance& in) { return outside(in, shadowMargin); });
        auto distance = [&](const Instance& in) {
            glm::vec3 d = glm::vec3(in.model[3]) - view.eye;
            return glm::dot(d, d);
        };
        std::sort(shape.opaque.begin(), shape.opaque.end(),
                  [&](const Instance& a, const Instance& b) { return distance(a) < distance(b); });
        std::sort(shape.ground.begin(), shape.ground.end(),
                  [](const Instance& a, const Instance& b) { return a.top > b.top; });
        std::erase_if(shape.casters, [&](const Instance& in) {
            return !shadows || distance(in) > shadowReach * shadowReach;
        });
        std::erase_if(shape.glow,
                      [&](const Instance& in) { return distance(in) > kGlowReach * kGlowReach; });
        shape.nearest = shape.opaque.empty() ? 0 : distance(shape.opaque.front());
    }
    // Shapes with something near go first too, so that near buildings hide far ones whatever
    // model they are.
    m_order.resize(m_shapes.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = i;
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&](size_t a, size_t b) { return m_shapes[a].nearest < m_shapes[b].nearest; });
    int drawnWidth = 0, drawnHeight = 0;
    m_target.begin(quality ? quality->renderScale() : 1, width, height, drawnWidth, drawnHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(air.horizon.r, air.horizon.g, air.horizon.b, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Counter-clockwise shapes in a left-handed world come out clockwise on screen.
    glFrontFace(GL_CW);
    glm::mat4 flatten(1.0f);
    const glm::vec3& l = shadowDirection;
    flatten[1] = glm::vec4(-l.x / l.y, 0, -l.z / l.y, 0);
    flatten[3] = glm::vec4(l.x / l.y * kShadowHeight, kShadowHeight, l.z / l.y * kShadowHeight, 1);
    for (uint32_t program : m_scenePrograms) {
        glUseProgram(program);
        glUniformMatrix4fv(at(program, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniform3fv(at(program, "uLightDirection"), 1, glm::value_ptr(lightDirection));
        glUniform3fv(at(program, "uLightColor"), 1, glm::value_ptr(air.sunColor));
        glUniform3fv(at(program, "uAmbient"), 1, glm::value_ptr(air.ambient));
        glUniform1f(at(program, "uLights"), air.lights);
        glUniform1f(at(program, "uShadow"), air.shadow);
        glUniform1f(at(program, "uFog"), air.fog);
        glUniform3fv(at(program, "uEye"), 1, glm::value_ptr(view.eye));
        glUniform3fv(at(program, "uHorizon"), 1, glm::value_ptr(air.horizon));
        glUniformMatrix4fv(at(program, "uFlatten"), 1, GL_FALSE, glm::value_ptr(flatten));
    }
    m_programInUse = 0;

    m_instancesDrawn = m_drawCalls = m_triangles = 0;
    glDisable(GL_BLEND);
    drawShapes(kOpaque);
    drawShapes(kGround);
    drawSky(view, glm::inverse(viewProjection), air);

    // Each shadowed pixel is darkened once, however many shapes cover it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    if (air.shadow > 0 && shadows && !m_terrainDrawn) drawShapes(kShadows);
    glDisable(GL_STENCIL_TEST);

    // Light pools and beams brighten what lies under them, on top of the road's shading.
    if (air.lights > 0) {
        glPolygonOffset(-2, -2);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        drawShapes(kGlow);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);

    glEnable(GL_CULL_FACE);
    drawShapes(kClear);
    if (air.rain) drawRain(viewProjection, view, static_cast<float>(m_realTime), air);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    m_target.end(width, height);
}

void Renderer::drawShapes(Pass pass) {
    const bool lit = pass == kOpaque || pass == kGround || pass == kClear;
    for (size_t index : m_order) {
        Shape& s = m_shapes[index];
        std::vector<Instance>& list = pass == kOpaque    ? s.opaque
                                      : pass == kGround  ? s.ground
                                      : pass == kShadows ? s.casters
                                      : pass == kGlow    ? s.glow
                                                         : s.clear;
        if (list.empty()) continue;
        if (!lit) {
            drawInstances(s, pass == kShadows ? kShadowProgram : kGlowProgram, list.data(),
                          list.size());
            continue;
        }
        // The plain ones, then those with a pattern, each in the order they were sorted in;
        // only built-in shapes have patterns.
        size_t plain = list.size();
        if (s.wide) {
            auto patterned = std::stable_partition(
                list.begin(), list.end(), [](const Instance& in) { return in.pattern.x < 0.5f; });
            plain = static_cast<size_t>(patterned - list.begin());
        }
        if (plain > 0) drawInstances(s, s.wide ? kPlainProgram : kModelProgram, list.data(), plain);
        if (plain < list.size())
            drawInstances(s, kPatternProgram, list.data() + plain, list.size() - plain);
        m_instancesDrawn += list.size();
    }
}

void Renderer::drawInstances(Shape& s, SceneProgram program, const Instance* first, size_t count) {
    if (m_programInUse != m_scenePrograms[program]) {
        m_programInUse = m_scenePrograms[program];
        glUseProgram(m_programInUse);
    }
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), first,
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    ++m_drawCalls;
    m_triangles += s.indexCount / 3 * count;
}

void Renderer::drawSky(const View& view, const glm::mat4& inverseViewProjection,
                       const Atmosphere& air) {
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(m_skyProgram);
    m_programInUse = m_skyProgram;
    glUniformMatrix4fv(at(m_skyProgram, "uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverseViewProjection));
    glUniform3fv(at(m_skyProgram, "uEye"), 1, glm::value_ptr(view.eye));
    glUniform3fv(at(m_skyProgram, "uHorizon"), 1, glm::value_ptr(air.horizon));
    glUniform3fv(at(m_skyProgram, "uZenith"), 1, glm::value_ptr(air.zenith));
    glBindVertexArray(m_emptyVao);
    glEnable(GL_CLIP_DISTANCE0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_CLIP_DISTANCE0);
    ++m_drawCalls;
    ++m_triangles;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void Renderer::drawRain(const glm::mat4& viewProjection, const View& view, float time,
                        const Atmosphere& air) {
    glUseProgram(m_rainProgram);
    m_programInUse = m_rainProgram;
    glUniformMatrix4fv(at(m_rainProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(at(m_rainProgram, "uEye"), 1, glm::value_ptr(view.eye));
    glUniform1f(at(m_rainProgram, "uTime"), std::fmod(time, 1000.0f));
    glm::vec3 colour = glm::mix(air.horizon, glm::vec3(0.85f, 0.9f, 1.0f), 0.5f);
    glUniform3fv(at(m_rainProgram, "uColor"), 1, glm::value_ptr(colour));
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_LINES, 0, kRaindrops * 2);
    ++m_drawCalls;
}

}  // namespace busline
