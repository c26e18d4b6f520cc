/*
 * Draws a north-up map with ImGui out of what the scene itself holds. Each paint() first lets
 * refresh() re-read the roads, stops, stations and guide if the scene's roots have changed, then
 * picks the corner square or the whole-map square. Roads, dots, the route line, the target and the
 * bus all go through onMap() with the same centre and span, so they line up. nextTarget() leaves
 * its results in m_hasTarget and m_route, which paint() reads afterwards, so it has to run before
 * they are tested.
 */
#include "app/desktop/Minimap.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/desktop/SceneRoots.h"
#include "hud/GuideArrow.h"
#include "hud/RouteTarget.h"
#include "hud/UiManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "state/LevelHost.h"

namespace busline {

namespace {

// The road surfaces are the flat boxes in the streets' asphalt.
bool isRoad(const bl::MeshRenderer& mesh, const bl::Object& object) {
    // The match is by look alone. A tolerance of 0.01 is about two and a half steps of 255, so a
    // red of 57 to 61 passes for 0x3B (59). Repainting or thickening the streets drops them from
    // the map.
    const bl::Color asphalt{0x3B / 255.0f, 0x3D / 255.0f, 0x42 / 255.0f, 1};
    auto near = [](float a, float b) { return std::abs(a - b) < 0.01f; };
    return mesh.mesh == "box" && near(mesh.color.r, asphalt.r) && near(mesh.color.g, asphalt.g) &&
           near(mesh.color.b, asphalt.b) && object.localScale().y < 0.1f;
}

bool named(const bl::Component& c, const char* name) {
    return c.classInfo() && c.classInfo()->name == name;
}

ImU32 colour(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

}  // namespace

// Both are defined here because the header only declares RouteTarget, and the unique_ptr to it
// needs the whole type.
Minimap::Minimap() = default;
Minimap::~Minimap() = default;

glm::vec2 Minimap::onMap(glm::vec3 world, glm::vec3 centre, float span, glm::vec2 low,
                         glm::vec2 high) {
    // With a span of 360 and a square 300 pixels wide, a point 36 metres east of the centre lands
    // 30 pixels right of the middle. Screen y grows downwards, hence the minus for z. Points
    // beyond the span land outside the square; the caller clips or clamps them.
    const glm::vec2 size = high - low;
    const glm::vec2 mid = (low + high) * 0.5f;
    return {mid.x + (world.x - centre.x) / span * size.x,
            mid.y - (world.z - centre.z) / span * size.y};
}

void Minimap::refresh(bl::Engine& engine) {
    const std::vector<bl::Object*> roots = SceneRoots::of(engine, false);
    if (!m_roots.changed(roots)) return;
    // All of it goes together, since the handles and the route belong to the scene read before.
    // The bounds need no reset: gather() starts them afresh while m_roads is empty.
    m_roads.clear();
    m_stops.clear();
    m_stations.clear();
    m_route.reset();
    m_guide = {};
    for (bl::Object* root : roots)
        gather(*root);
}

void Minimap::gather(bl::Object& object) {
    for (const auto& c : object.components()) {
        if (auto* mesh = dynamic_cast<const bl::MeshRenderer*>(c.get());
            mesh && isRoad(*mesh, object)) {
            const glm::mat4 m = object.worldMatrix();
            Road r;
            const glm::vec2 unit[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            for (int k = 0; k < 4; ++k) {
                // The full world matrix is applied, so a turned road gives a turned quad. The
                // corners run round the edge in order, as a filled quad needs.
                glm::vec4 p = m * glm::vec4(unit[k].x, 0, unit[k].y, 1);
                r.corners[k] = {p.x, p.z};
                // The very first corner seeds both bounds. Starting from zero instead would
                // stretch the whole map to the origin even if no road lies there.
                const bool first = m_roads.empty() && k == 0;
                m_low = first ? r.corners[k] : glm::min(m_low, r.corners[k]);
                m_high = first ? r.corners[k] : glm::max(m_high, r.corners[k]);
            }
            m_roads.push_back(r);
        } else if (named(*c, "OpenStop")) {
            m_stops.push_back(object.handle());
        } else if (named(*c, "FuelStop")) {
            m_stations.push_back(object.handle());
        } else if (auto* guide = dynamic_cast<GuideArrow*>(c.get()); guide && !m_guide) {
            m_guide = bl::Handle<GuideArrow>(guide);
        }
    }
    for (const auto& child : object.children())
        gather(*child);
}

std::optional<glm::vec3> Minimap::nearestOpen(const std::vector<bl::ObjectHandle>& stops,
                                              glm::vec3 from) {
    std::optional<glm::vec3> found;
    float best = std::numeric_limits<float>::max();
    for (const auto& s : stops) {
        const bl::Object* o = s.get();
        const auto* trigger = o ? o->get<bl::BoxCollider>() : nullptr;
        if (!o || !o->activeInHierarchy() || !trigger || !trigger->enabled()) continue;
        // The distance is straight, not along the roads, and includes height. On a tie the stop
        // gathered earlier wins.
        if (float d = glm::distance(o->position(), from); d < best) {
            best = d;
            found = o->position();
        }
    }
    return found;
}

glm::vec3 Minimap::nextTarget(glm::vec3 from) {
    // The returned point means something only while this flag is true, because the zero vector is
    // also a real place.
    m_hasTarget = false;
    LevelHost* host = LevelHost::current.get();
    if (host && host->levelMode() == Modes::OpenWorld) {
        std::optional<glm::vec3> open = nearestOpen(m_stops, from);
        m_hasTarget = open.has_value();
        return open.value_or(glm::vec3(0.0f));
    }
    bl::Object* level = nullptr;
    if (host) {
        const LevelInfo* record = host->levelRecord();
        level = record ? record->level.get() : nullptr;
    } else if (GuideArrow* guide = m_guide.get(); guide && guide->levels) {
        level = RouteTarget::activeLevel(*guide->levels.get());
    }
    if (!level) return {};
    // The route is kept from frame to frame and rebuilt only when another level is being played.
    if (!m_route || m_route->level() != level) m_route = std::make_unique<RouteTarget>(*level);
    if (auto next = m_route->next(from)) {
        m_hasTarget = true;
        return next->position;
    }
    return {};
}

const bl::Object* Minimap::levelBus() {
    // A host settles the matter even when it has no bus; the guide is asked only when there is no
    // host.
    if (LevelHost* host = LevelHost::current.get()) return host->levelBus().get();
    GuideArrow* guide = m_guide.get();
    return guide ? guide->bus() : nullptr;
}

void Minimap::paint(bl::Engine& engine, glm::vec4 area) {
    refresh(engine);
    const bl::Object* bus = levelBus();
    // Shown while the player drives: not over the opening, a panel or a stop's cut-scene.
    const UiManager* ui = UiManager::instance.get();
    const bool driving = ui && ui->vehicleControlsCanvas &&
                         ui->vehicleControlsCanvas->activeInHierarchy() &&
                         !(ui->pauseGame && ui->pauseGame->activeInHierarchy());
    if ((!shown && !whole) || !driving || !bus || !bus->activeInHierarchy()) return;
    // Sizes below are for a screen area 1080 high: at a height of 540 the 300 unit square becomes
    // 150 pixels.
    const float scale = area.w / 1080.0f;
    glm::vec2 low, high;
    glm::vec3 centre;
    float metres;
    if (whole && !m_roads.empty()) {
        // The whole map in the middle of the screen.
        const float side = 900 * scale;
        low = glm::vec2(area.x + (area.z - side) / 2, area.y + 90 * scale);
        high = low + glm::vec2(side);
        centre = glm::vec3((m_low.x + m_high.x) / 2, 0, (m_low.y + m_high.y) / 2);
        // The longer side decides, so both fit the square, with 5 percent to spare: roads covering
        // 2000 by 1200 metres give a map 2100 metres across.
        metres = std::max(m_high.x - m_low.x, m_high.y - m_low.y) * 1.05f;
    } else {
        // A square on the left, between the fuel gauge and the steering buttons.
        low = glm::vec2(area.x + 30 * scale, area.y + 170 * scale);
        high = low + glm::vec2(300 * scale);
        centre = bus->position();
        metres = span;
    }
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    list->AddRectFilled({low.x, low.y}, {high.x, high.y}, colour(94, 140, 74, whole ? 240 : 200),
                        10 * scale);
    // Cuts off roads, dots and the route line at the square. The clip is popped before the target
    // and the bus are drawn.
    list->PushClipRect({low.x, low.y}, {high.x, high.y}, true);
    auto at = [&](glm::vec3 p) {
        glm::vec2 v = onMap(p, centre, metres, low, high);
        return ImVec2(v.x, v.y);
    };
    for (const Road& r : m_roads) {
        ImVec2 q[4];
        for (int k = 0; k < 4; ++k)
            q[k] = at({r.corners[k].x, 0, r.corners[k].y});
        list->AddQuadFilled(q[0], q[1], q[2], q[3], colour(70, 72, 78, 230));
    }
    auto dot = [&](glm::vec3 p, float radius, ImU32 fill) {
        list->AddCircleFilled(at(p), radius * scale, fill);
        list->AddCircle(at(p), radius * scale, colour(20, 20, 20), 0, 1.5f * scale);
    };
    for (const auto& s : m_stops) {
        if (const bl::Object* o = s.get(); o && o->activeInHierarchy())
            dot(o->position(), 6, colour(47, 111, 168));
    }
    for (const auto& s : m_stations) {
        if (const bl::Object* o = s.get(); o && o->activeInHierarchy())
            dot(o->position(), 6, colour(192, 57, 43));
    }
    const glm::vec3 target = nextTarget(bus->position());
    if (m_hasTarget && m_route) {
        // The way there along the route, as the HUD's arrow follows it.
        std::vector<ImVec2> way;
        for (glm::vec3 p : m_route->wayTo(bus->position(), target))
            way.push_back(at(p));
        list->AddPolyline(way.data(), static_cast<int>(way.size()), colour(90, 200, 255, 230), 0,
                          4 * scale);
    }
    list->PopClipRect();
    if (m_hasTarget) {
        // A target off the map sits on its edge, in its direction.
        glm::vec2 p = onMap(target, centre, metres, low, high);
        // Each axis is clamped by itself: at scale 1 the corner map spans x from 30 to 330, so a
        // target at x 500 is drawn at 322.
        p = glm::clamp(p, low + 8 * scale, high - 8 * scale);
        list->AddCircleFilled({p.x, p.y}, 9 * scale, colour(255, 210, 74));
        list->AddCircle({p.x, p.y}, 9 * scale, colour(20, 20, 20), 0, 2 * scale);
    }
    // The bus: an arrow along its heading.
    glm::vec3 f = bus->forward();
    // North (+z) becomes (0, -1), up on the screen. A bus pointing straight up or down has no
    // heading on the ground, and normalising it would divide by zero, so it is drawn facing north.
    glm::vec2 ahead = glm::length(glm::vec2(f.x, f.z)) > 1e-4f
                          ? glm::normalize(glm::vec2(f.x, -f.z))
                          : glm::vec2(0, -1);
    // A quarter turn of the heading: (0, -1) gives (1, 0).
    glm::vec2 side(-ahead.y, ahead.x);
    glm::vec2 c = onMap(bus->position(), centre, metres, low, high);
    auto v = [&](glm::vec2 p) { return ImVec2(p.x, p.y); };
    list->AddTriangleFilled(
        v(c + ahead * 12.0f * scale), v(c - ahead * 7.0f * scale + side * 7.0f * scale),
        v(c - ahead * 7.0f * scale - side * 7.0f * scale), colour(242, 194, 48));
    list->AddRect({low.x, low.y}, {high.x, high.y}, colour(20, 32, 46), 10 * scale, 0, 3 * scale);
}

}  // namespace busline
