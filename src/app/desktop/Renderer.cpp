#include "app/desktop/Renderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/MeshBuilder.h"
#include "platform/anim/CutScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sky.h"

namespace busline {

namespace {

constexpr const char* kKindNames[] = {"box", "plane", "cylinder", "sphere", "capsule", "cone"};

// Shadows land on a plane just above the road surfaces and markings.
constexpr float kShadowHeight = 0.05f;
// Shapes whose top is lower than this lie on the ground and throw no shadow.
constexpr float kCasterHeight = 0.3f;
// Farther off, shadows are too small to see and not worth their pixels.
constexpr float kShadowReach = 120;

const glm::vec3 kHorizon(0.78f, 0.86f, 0.93f);
const glm::vec3 kZenith(0.30f, 0.52f, 0.85f);

// The shader's number for a pattern: 0 none, 1 stripes, 2 waves, 3 checker.
float patternIndex(const std::string& name) {
    if (name == "stripes") return 1;
    if (name == "waves") return 2;
    if (name == "checker") return 3;
    return 0;
}

int kindIndex(const std::string& name) {
    for (int i = 0; i < 6; ++i) {
        if (name == kKindNames[i]) return i;
    }
    return -1;
}

// Lighting is worked out per vertex: the light is directional and the faces are flat, so it is
// the same across a face; only the fog, which grows with distance, is left to the pixels.
const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec3 aPattern;
uniform mat4 uViewProjection;
uniform mat4 uFlatten;
uniform int uShadowPass;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
out vec4 vColor;
out vec3 vWorld;
out vec2 vSurface;
flat out float vPattern;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Patterns repeat once across a face of the unit shape: top and bottom faces use x and z,
    // the sides run round the shape and up it. The offset shifts them.
    vSurface = (abs(aNormal.y) > 0.5 ? aPosition.xz : vec2(aPosition.x + aPosition.z, aPosition.y))
               + 0.5 - aPattern.yz;
    vPattern = aPattern.x;
    if (uShadowPass == 1) {
        world = uFlatten * world;
        vColor = vec4(0.0, 0.0, 0.0, 0.32);
    } else {
        // For a rotation and a scale the inverse transpose is the matrix over the squared scales.
        mat3 m = mat3(aModel);
        vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
        vec3 n = normalize(m * (aNormal / max(scale2, vec3(1e-8))));
        float sun = max(dot(n, -uLightDirection), 0.0);
        float sky = 0.5 + 0.5 * n.y;
        vColor = vec4(aColor.rgb * (uLightColor * sun * 0.75 + vec3(0.30 + 0.22 * sky)), aColor.a);
    }
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

const char* kSceneFragment = R"(#version 330 core
in vec4 vColor;
in vec3 vWorld;
in vec2 vSurface;
flat in float vPattern;
uniform int uShadowPass;
uniform vec3 uEye;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    if (uShadowPass == 1) {
        fragColor = vColor;
        return;
    }
    vec3 color = vColor.rgb;
    vec2 f = fract(vSurface * 4.0);
    float shade = 0.0;
    if (vPattern > 2.5) {
        shade = (f.x < 0.5) != (f.y < 0.5) ? 1.0 : 0.0;
    } else if (vPattern > 1.5) {
        shade = 0.5 + 0.5 * sin(6.2831853 * (vSurface.x * 4.0 + 0.25 * sin(6.2831853 * vSurface.y * 3.0)));
    } else if (vPattern > 0.5) {
        shade = f.x < 0.5 ? 1.0 : 0.0;
    }
    color = mix(color, color * 0.45 + vec3(0.08), shade);
    vec3 d = vWorld - uEye;
    float fog = min(dot(d, d) * 2.5e-6, 0.85);
    fragColor = vec4(mix(color, uHorizon, fog), vColor.a);
}
)";

// The sky is drawn at the far plane after the shapes, so only the pixels they left are shaded.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
noperspective out vec3 vDirection;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w - uEye;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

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

GLint at(uint32_t program, const char* name) { return glGetUniformLocation(program, name); }

// The top of a unit shape under this transform, in world height.
float topOf(const glm::mat4& m, int kind) {
    float half = kKindNames[kind] == std::string_view("capsule") ? 1.0f : 0.5f;
    return m[3][1] + 0.5f * (std::abs(m[0][1]) + std::abs(m[2][1])) + half * std::abs(m[1][1]);
}

}  // namespace

uint32_t Renderer::compile(const char* vertex, const char* fragment) {
    GLuint v = compileStage(GL_VERTEX_SHADER, vertex);
    GLuint f = compileStage(GL_FRAGMENT_SHADER, fragment);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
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

Renderer::Renderer() {
    m_sceneProgram = compile(kSceneVertex, kSceneFragment);
    m_skyProgram = compile(kSkyVertex, kSkyFragment);
    glGenVertexArrays(1, &m_skyVao);

    for (int k = 0; k < kKinds; ++k) {
        MeshBuilder::Mesh mesh = MeshBuilder::build(kKindNames[k]);
        Shape& s = m_shapes[static_cast<size_t>(k)];
        s.indexCount = static_cast<int32_t>(mesh.indices.size());
        glGenVertexArrays(1, &s.vao);
        glBindVertexArray(s.vao);
        glGenBuffers(1, &s.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshBuilder::Vertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshBuilder::Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshBuilder::Vertex),
                              reinterpret_cast<void*>(offsetof(MeshBuilder::Vertex, normal)));
        glGenBuffers(1, &s.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &s.instanceBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(2 + c);
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(c * sizeof(glm::vec4)));
            glVertexAttribDivisor(2 + c, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, color)));
        glVertexAttribDivisor(6, 1);
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, pattern)));
        glVertexAttribDivisor(7, 1);
    }
    glBindVertexArray(0);
}

Renderer::~Renderer() {
    for (Shape& s : m_shapes) {
        glDeleteBuffers(1, &s.vertexBuffer);
        glDeleteBuffers(1, &s.indexBuffer);
        glDeleteBuffers(1, &s.instanceBuffer);
        glDeleteVertexArrays(1, &s.vao);
    }
    glDeleteVertexArrays(1, &m_skyVao);
    glDeleteProgram(m_sceneProgram);
    glDeleteProgram(m_skyProgram);
}

void Renderer::collect(const bl::Object& object, Found& found) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
        if (!c->activeAndEnabled()) continue;
        if (auto* mesh = dynamic_cast<const bl::MeshRenderer*>(c.get())) {
            int kind = kindIndex(mesh->mesh);
            if (kind < 0) continue;
            Shape& s = m_shapes[static_cast<size_t>(kind)];
            Instance in{
                object.worldMatrix(),
                {mesh->color.r, mesh->color.g, mesh->color.b, mesh->color.a},
                {patternIndex(mesh->texture), mesh->textureOffset.x, mesh->textureOffset.y}};
            if (in.color.a <= 0) continue;
            in.top = topOf(in.model, kind);
            bool flat = in.top < kCasterHeight;
            (in.color.a < 1 ? s.clear : flat ? s.ground : s.opaque).push_back(in);
            if (in.color.a >= 0.5f && !flat) s.casters.push_back(in);
        } else if (auto* cut = dynamic_cast<const bl::CutScene*>(c.get())) {
            if (!found.cutScene) found.cutScene = cut;
        } else if (auto* camera = dynamic_cast<const bl::Camera*>(c.get())) {
            if (!found.camera) found.camera = camera;
        } else if (auto* light = dynamic_cast<const bl::Light*>(c.get())) {
            if (!found.light) found.light = light;
        }
    }
    for (const auto& child : object.children())
        collect(*child, found);
}

Renderer::View Renderer::viewFrom(const Found& found) {
    View view;
    if (found.cutScene && !found.cutScene->cameraPath.empty()) {
        bl::CameraKey key = found.cutScene->cameraNow();
        view.eye = key.position;
        glm::vec3 d = key.lookAt - key.position;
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

void Renderer::draw(bl::Engine& engine, int width, int height) {
    for (Shape& s : m_shapes) {
        s.opaque.clear();
        s.ground.clear();
        s.clear.clear();
        s.casters.clear();
    }
    Found found;
    for (bl::Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (const auto& root : scene->roots())
            collect(*root, found);
    }
    if (found.light) {
        const bl::Object& o = found.light->object();
        m_lightDirection = glm::normalize(o.forward());
        const bl::Color& c = found.light->color;
        m_lightColor = glm::vec3(c.r, c.g, c.b) * found.light->intensity;
    }
    // A light from below the horizon would throw shadows to infinity.
    if (m_lightDirection.y > -0.2f) {
        m_lightDirection.y = -0.2f;
        m_lightDirection = glm::normalize(m_lightDirection);
    }

    View view = viewFrom(found);
    // Near shapes first, then the flat ones on the ground, top layer first (markings, then
    // streets, then grass): the depth test then spares the shading of what they hide.
    for (Shape& shape : m_shapes) {
        auto distance = [&](const Instance& in) {
            glm::vec3 d = glm::vec3(in.model[3]) - view.eye;
            return glm::dot(d, d);
        };
        std::sort(shape.opaque.begin(), shape.opaque.end(),
                  [&](const Instance& a, const Instance& b) { return distance(a) < distance(b); });
        std::sort(shape.ground.begin(), shape.ground.end(),
                  [](const Instance& a, const Instance& b) { return a.top > b.top; });
        std::erase_if(shape.casters, [&](const Instance& in) {
            return distance(in) > kShadowReach * kShadowReach;
        });
    }
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // The world is left-handed, x right, y up, z forward, as its objects see it.
    glm::mat4 projection =
        glm::perspectiveLH_NO(glm::radians(view.fieldOfView), aspect, view.near, view.far);
    glm::mat4 viewMatrix = glm::lookAtLH(view.eye, view.eye + view.forward, view.up);
    glm::mat4 viewProjection = projection * viewMatrix;

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // A scene's own sky material, else ours; the fog fades into the same horizon.
    glm::vec3 horizon = kHorizon, zenith = kZenith;
    if (const auto* sky = engine.system<bl::Sky>(); sky && sky->material()) {
        const bl::SkyMaterial& m = *sky->material();
        horizon = {m.horizon.r, m.horizon.g, m.horizon.b};
        zenith = {m.zenith.r, m.zenith.g, m.zenith.b};
    }
    glClearColor(horizon.r, horizon.g, horizon.b, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Counter-clockwise shapes in a left-handed world come out clockwise on screen.
    glFrontFace(GL_CW);
    glUseProgram(m_sceneProgram);
    glUniformMatrix4fv(at(m_sceneProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(at(m_sceneProgram, "uLightDirection"), 1, glm::value_ptr(m_lightDirection));
    glUniform3fv(at(m_sceneProgram, "uLightColor"), 1, glm::value_ptr(m_lightColor));
    glUniform3fv(at(m_sceneProgram, "uEye"), 1, glm::value_ptr(view.eye));
    glUniform3fv(at(m_sceneProgram, "uHorizon"), 1, glm::value_ptr(horizon));

    glm::mat4 flatten(1.0f);
    const glm::vec3& l = m_lightDirection;
    flatten[1] = glm::vec4(-l.x / l.y, 0, -l.z / l.y, 0);
    flatten[3] = glm::vec4(l.x / l.y * kShadowHeight, kShadowHeight, l.z / l.y * kShadowHeight, 1);
    glUniformMatrix4fv(at(m_sceneProgram, "uFlatten"), 1, GL_FALSE, glm::value_ptr(flatten));

    m_instancesDrawn = 0;
    glDisable(GL_BLEND);
    drawShapes(kOpaque);
    drawShapes(kGround);
    drawSky(view, glm::inverse(viewProjection), horizon, zenith);
    glUseProgram(m_sceneProgram);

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
    drawShapes(kShadows);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_STENCIL_TEST);

    glEnable(GL_CULL_FACE);
    drawShapes(kClear);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

void Renderer::drawShapes(Pass pass) {
    glUniform1i(at(m_sceneProgram, "uShadowPass"), pass == kShadows ? 1 : 0);
    for (Shape& s : m_shapes) {
        const std::vector<Instance>& list = pass == kOpaque    ? s.opaque
                                            : pass == kGround  ? s.ground
                                            : pass == kShadows ? s.casters
                                                               : s.clear;
        if (list.empty()) continue;
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)),
                     list.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(list.size()));
        if (pass != kShadows) m_instancesDrawn += list.size();
    }
}

void Renderer::drawSky(const View& view, const glm::mat4& inverseViewProjection,
                       const glm::vec3& horizon, const glm::vec3& zenith) {
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(m_skyProgram);
    glUniformMatrix4fv(at(m_skyProgram, "uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverseViewProjection));
    glUniform3fv(at(m_skyProgram, "uEye"), 1, glm::value_ptr(view.eye));
    glUniform3fv(at(m_skyProgram, "uHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(at(m_skyProgram, "uZenith"), 1, glm::value_ptr(zenith));
    glBindVertexArray(m_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace busline
