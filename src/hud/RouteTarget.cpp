#include "hud/RouteTarget.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/WaypointPath.h"
#include "state/SceneVocabulary.h"

namespace busline {

namespace {

// A stop this close to a finish is that finish's shelter.
constexpr float kTerminusReach = 10;

float groundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Open while its trigger takes part: the last stop and the pick-up switch theirs off once used.
bool triggerOn(const bl::Object& o) {
    for (const auto& c : o.components()) {
        auto* collider = dynamic_cast<const bl::Collider*>(c.get());
        if (collider && collider->trigger()) return collider->activeAndEnabled();
    }
    return false;
}

bool holdsPickUp(const bl::Object& o) {
    return std::any_of(o.components().begin(), o.components().end(),
                       [](const auto& c) { return c->className() == "PickUpPassenger"; });
}

struct Candidate {
    RouteTarget::Kind kind;
    glm::vec3 position;
    float along = 0;
};

void gather(const bl::Object& o, std::vector<Candidate>& out, const bl::Object*& route,
            std::vector<glm::vec3>& finishes) {
    if (!o.activeInHierarchy()) return;
    if (!route && o.get<bl::WaypointPath>()) route = &o;
    if (o.compareTag(SceneVocabulary::LockTag)) {
        // The bus's script lifts the lock as the bus leaves: that stop is served.
        const auto* animator = o.get<bl::Animator>();
        if (!animator || !animator->getBool(SceneVocabulary::LockUp))
            out.push_back({RouteTarget::Kind::Stop, o.position()});
    } else if (o.compareTag(SceneVocabulary::FinishTag)) {
        finishes.push_back(o.position());
        if (triggerOn(o)) out.push_back({RouteTarget::Kind::Finish, o.position()});
    } else if (holdsPickUp(o)) {
        if (triggerOn(o)) out.push_back({RouteTarget::Kind::PickUp, o.position()});
    }
    for (const auto& child : o.children())
        gather(*child, out, route, finishes);
}

}  // namespace

std::optional<RouteTarget::Found> RouteTarget::next(const bl::Object& level, glm::vec3 from) {
    std::vector<Candidate> open;
    const bl::Object* route = nullptr;
    std::vector<glm::vec3> finishes;
    gather(level, open, route, finishes);
    // The terminus shelter at the last stop is the last stop itself, not a stop before it.
    std::erase_if(open, [&finishes](const Candidate& c) {
        return c.kind == RouteTarget::Kind::Stop &&
               std::any_of(finishes.begin(), finishes.end(), [&c](glm::vec3 f) {
                   return groundDistance(c.position, f) < kTerminusReach;
               });
    });
    if (open.empty()) return std::nullopt;
    const bl::Polyline shape = route ? bl::WaypointPath::routeOf(*route).shape : bl::Polyline();
    for (Candidate& c : open) {
        c.along = shape.empty() ? groundDistance(c.position, from)
                                : shape.project(c.position, 0, shape.length());
    }
    const auto first =
        std::min_element(open.begin(), open.end(),
                         [](const Candidate& a, const Candidate& b) { return a.along < b.along; });
    return Found{first->kind, first->position};
}

const bl::Object* RouteTarget::activeLevel(const bl::Object& levels) {
    for (const auto& child : levels.children()) {
        if (child->activeInHierarchy()) return child.get();
    }
    return nullptr;
}

}  // namespace busline
