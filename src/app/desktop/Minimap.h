#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/SceneRoots.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace bl {
class Engine;
}

namespace busline {

class GuideArrow;
class RouteTarget;

// The small map in a corner of a level's HUD: the roads round the bus, north up, the bus and
// its heading, the open world's stops and fuel stations, and the level's next target: the
// route's next stop or finish with the way there along the route, in the open world the
// nearest open stop. Everything comes from the scene (the road surfaces, the stops' and
// stations' triggers) and from the level's host, or where no mode manager hosts the level (the
// story city) from the HUD's route guide, its levels and its bus; M shows and hides it; N shows
// the whole map instead.
class Minimap {
public:
    Minimap();
    ~Minimap();

    bool shown = true;
    // The whole map over the middle of the screen in place of the corner's; N switches.
    bool whole = false;
    // Metres across the map.
    float span = 360;

    // Within an ImGui frame, over the HUD: the map of the level being played, if any, placed
    // on the part of the window the HUD's canvas fills (clear of the banners).
    void paint(bl::Engine& engine, glm::vec4 area);

    // Where a point of the ground lands on a map of `span` metres across centred on `centre`,
    // in the square `low`..`high` of the screen; north (+z) is up.
    static glm::vec2 onMap(glm::vec3 world, glm::vec3 centre, float span, glm::vec2 low,
                           glm::vec2 high);

    // The nearest of the stops (their trigger objects) that would pay now: a stop's trigger is
    // off during a visit and its cooldown.
    static std::optional<glm::vec3> nearestOpen(const std::vector<bl::ObjectHandle>& stops,
                                                glm::vec3 from);

private:
    struct Road {
        glm::vec2 corners[4];  // on the ground, x and z
    };
    void refresh(bl::Engine& engine);
    void gather(bl::Object& object);
    glm::vec3 nextTarget(glm::vec3 from);
    const bl::Object* levelBus();

    SceneRoots m_roots;  // the roots the map was read from
    std::vector<Road> m_roads;
    glm::vec2 m_low{0.0f}, m_high{0.0f};    // round every road, on the ground
    std::vector<bl::ObjectHandle> m_stops;  // their triggers: closed while a visit runs
    std::vector<bl::ObjectHandle> m_stations;
    bl::Handle<GuideArrow> m_guide;  // the scene's route guide, for a level without a host
    std::unique_ptr<RouteTarget> m_route;
    bool m_hasTarget = false;
};

}  // namespace busline
