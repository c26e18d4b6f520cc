#include "hud/RouteTarget.h"

#include <algorithm>
#include <limits>

#include "platform/anim/Animator.h"
#include "platform/anim/CutScene.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/WaypointPath.h"
#include "state/SceneVocabulary.h"

namespace busline {

namespace {

// A stop this close to a finish is that finish's shelter.
constexpr float kTerminusReach = 10;
// Farther than this from its route the bus is off the roads: the way there is straight.
constexpr float kOffRoute = 30;
// How far past its target along the route a bus is still looked for.
constexpr float kPastTarget = 60;

float groundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Open while its trigger takes part: the last stop and the pick-up switch theirs off once used.
bool triggerOn(const bl::Object& o) {
    // The first trigger collider decides; solid colliders are passed over, and an object with no
    // trigger counts as closed.
    for (const auto& c : o.components()) {
        auto* collider = dynamic_cast<const bl::Collider*>(c.get());
        if (collider && collider->trigger()) return collider->activeAndEnabled();
    }
    return false;
}

bool holdsPickUp(const bl::Object& o) {
    return std::any_of(o.components().begin(), o.components().end(), [](const auto& c) {
        return c->className() == "PickUpPassenger" || c->className() == "FirstPickOffRoad";
    });
}

bool open(RouteTarget::Kind kind, const bl::Object& o) {
    if (!o.activeInHierarchy()) return false;
    if (kind != RouteTarget::Kind::Stop) return triggerOn(o);
    // The bus's script lifts the lock as the bus leaves: that stop is served.
    const auto* animator = o.get<bl::Animator>();
    // A stop without an animator has no lock to lift and stays open while it is active.
    return !animator || !animator->getBool(SceneVocabulary::LockUp);
}

}  // namespace

RouteTarget::RouteTarget(bl::Object& level) : m_level(&level) {
    std::vector<glm::vec3> finishes;
    bool routed = false;
    // The whole tree has to be gathered before the filter runs, because a finish may come later in
    // it than its shelter.
    gather(level, finishes, routed);
    // The terminus shelter at the last stop is the last stop itself, not a stop before it.
    std::erase_if(m_places, [&finishes](const Place& p) {
        const glm::vec3 at = p.object->position();
        // Measured on the ground and strictly below the limit: a stop 6 m from a finish is
        // dropped, one at exactly 10 m is kept.
        return p.kind == Kind::Stop &&
               std::any_of(finishes.begin(), finishes.end(),
                           [at](glm::vec3 f) { return groundDistance(at, f) < kTerminusReach; });
    });
}

void RouteTarget::gather(bl::Object& o, std::vector<glm::vec3>& finishes, bool& routed) {
    // The first path met in tree order becomes the route. The flag is shared by reference through
    // the recursion, so later paths are ignored.
    if (!routed && o.get<bl::WaypointPath>()) {
        m_route = bl::WaypointPath::routeOf(o).shape;
        routed = true;
    }
    if (auto* cut = o.get<bl::CutScene>()) m_cutScenes.emplace_back(cut);
    // An object is entered under one kind at most, with the lock tag tested first, then the finish
    // tag, then the pick-up.
    if (o.compareTag(SceneVocabulary::LockTag)) {
        m_places.push_back({Kind::Stop, &o});
    } else if (o.compareTag(SceneVocabulary::FinishTag)) {
        finishes.push_back(o.position());
        m_places.push_back({Kind::Finish, &o});
    } else if (holdsPickUp(o)) {
        m_places.push_back({Kind::PickUp, &o});
    }
    for (const auto& child : o.children())
        gather(*child, finishes, routed);
}

float RouteTarget::alongRoute(Place& place, const bl::Object& o, glm::vec3 at) {
    // Reading the matrix first makes any later move change the version.
    o.worldMatrix();
    const uint32_t version = o.worldVersion();
    if (!place.alongKnown || place.alongVersion != version) {
        place.along = m_route.project(at, 0, m_route.length());
        place.alongVersion = version;
        place.alongKnown = true;
    }
    return place.along;
}

std::optional<RouteTarget::Found> RouteTarget::next(glm::vec3 from) {
    std::optional<Found> best;
    float bestAlong = std::numeric_limits<float>::infinity();
    for (Place& p : m_places) {
        const bl::Object* o = p.object.get();
        if (!o || p.served || !open(p.kind, *o)) continue;
        const glm::vec3 at = o->position();
        const float along = m_route.empty() ? groundDistance(at, from) : alongRoute(p, *o, at);
        if (along < bestAlong) {
            bestAlong = along;
            best = Found{p.kind, at};
        }
    }
    return best;
}

std::vector<glm::vec3> RouteTarget::wayTo(glm::vec3 from, glm::vec3 to) const {
    const float length = m_route.length();
    if (!m_endKnown || to != m_endFor) {
        m_end = m_route.project(to, 0, length);
        m_endFor = to;
        m_endKnown = true;
    }
    const float end = m_end;
    // Where a route comes back through a crossing it passed before, the bus is on the pass
    // that leads to its target, not a later one; a little past the target still counts, for a
    // bus that overshot it.
    const float start = m_route.project(from, 0, std::min(length, end + kPastTarget));
    if (m_route.empty() || groundDistance(m_route.at(start), from) > kOffRoute) return {from, to};
    std::vector<glm::vec3> way{from};
    m_route.eachPoint(std::min(start, end), std::max(start, end),
                      [&](size_t, float s) { way.push_back(m_route.at(s)); });
    // Against the route's direction the corners come in the other order.
    if (end < start) std::reverse(way.begin() + 1, way.end());
    way.push_back(m_route.at(end));
    way.push_back(to);
    return way;
}

void RouteTarget::serveHeld() {
    for (Place& p : m_places) {
        const bl::Object* o = p.object.get();
        if (p.kind != Kind::Stop || !o) continue;
        const auto* animator = o->get<bl::Animator>();
        if (animator && animator->getBool(SceneVocabulary::LockDown)) p.served = true;
    }
}

bool RouteTarget::filming() const {
    // A cut-scene that no longer exists counts as not playing.
    return std::any_of(m_cutScenes.begin(), m_cutScenes.end(),
                       [](const auto& cut) { return cut && cut->activeAndEnabled(); });
}

bl::Object* RouteTarget::activeLevel(bl::Object& levels) {
    // Only direct children are considered, and the first active one wins.
    for (const auto& child : levels.children()) {
        if (child->activeInHierarchy()) return child.get();
    }
    return nullptr;
}

}  // namespace busline
