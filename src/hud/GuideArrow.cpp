#include "hud/GuideArrow.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "hud/RouteTarget.h"
#include "hud/TimeManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace busline {

namespace {

// Closer than this to its target the bus is there, and the marker gives way.
constexpr float kMarkerNear = 12;
// The arrow points at the road this far ahead of the bus: a turn shows a few seconds before
// the corner, and a road that bends away from the target is followed, not cut through.
constexpr float kLookAhead = 30;

// Depth first, a parent before its children; an inactive object rules out everything below it.
bl::Object* firstActiveTagged(bl::Object& o, const std::string& tag) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.compareTag(tag)) return &o;
    for (const auto& child : o.children()) {
        if (bl::Object* found = firstActiveTagged(*child, tag)) return found;
    }
    return nullptr;
}

}  // namespace

void GuideArrow::describe(bl::Table<GuideArrow>& t) {
    t.field("levels", &GuideArrow::levels)
        .field("busTag", &GuideArrow::busTag)
        .field("finishName", &GuideArrow::finishName)
        .field("doorFlag", &GuideArrow::doorFlag)
        .field("arrow", &GuideArrow::arrow)
        .field("panel", &GuideArrow::panel)
        .field("distanceLabel", &GuideArrow::distanceLabel)
        .field("marker", &GuideArrow::marker);
}

bl::Object* GuideArrow::bus() {
    bl::Object* found = m_bus.get();
    // The remembered object may be gone, switched off or retagged since the last frame, so it is
    // tested again before use.
    if (found && found->activeInHierarchy() && found->compareTag(busTag)) return found;
    found = nullptr;
    for (const auto& root : engine().activeScene().roots()) {
        if ((found = firstActiveTagged(*root, busTag))) break;
    }
    // With no match this stores null, and the next call searches again.
    m_bus = found;
    return found;
}

bool GuideArrow::doorsOpen(const bl::Object& bus) const {
    const auto* animator = bus.get<bl::Animator>();
    return animator && !doorFlag.empty() && animator->getBool(doorFlag);
}

std::string GuideArrow::nameOf(RouteTarget::Kind kind) const {
    switch (kind) {
        case RouteTarget::Kind::Stop: return "Next stop";
        case RouteTarget::Kind::PickUp: return "Pick-up";
        case RouteTarget::Kind::Finish: return finishName;
    }
    return {};
}

void GuideArrow::showMarker(bool shown) {
    // Compares with the object's own switch, not the hierarchy's, so a marker under an inactive
    // parent is not set again every frame.
    if (bl::Object* m = marker.get(); m && m->activeSelf() != shown) m->setActive(shown);
}

void GuideArrow::show(bool shown) {
    for (bl::Object* o : {arrow.get(), panel.get()}) {
        if (o && o->activeSelf() != shown) o->setActive(shown);
    }
    // Hiding takes the marker along, but showing does not bring it back: that depends on the
    // distance, which onLateFrame checks.
    if (!shown) showMarker(false);
    if (bl::Text* label = distanceLabel.get(); label && !shown) label->text.clear();
}

void GuideArrow::onDisabled() { show(false); }

void GuideArrow::onLateFrame() {
    bl::Object* holder = levels.get();
    bl::Object* level = holder ? RouteTarget::activeLevel(*holder) : nullptr;
    if (!level) {
        m_route.reset();
    } else if (!m_route || m_route->level() != level) {
        m_route.emplace(*level);
    }
    const TimeManager* timer = TimeManager::Instance.get();
    // Once the level is over there is nowhere left to go; while the level's own cut-scene
    // plays the player is watching, not driving.
    const bool over = timer && (timer->isLevelComplete || timer->isLevelFailed);
    bl::Object* driven = m_route && !over && !m_route->filming() ? bus() : nullptr;
    if (driven && doorsOpen(*driven)) m_route->serveHeld();
    const auto target = driven ? m_route->next(driven->position()) : std::nullopt;
    if (!target) {
        show(false);
        return;
    }
    show(true);
    const glm::vec3 from = driven->position();
    const glm::vec3 straight = target->position - from;
    if (bl::Object* m = marker.get()) m->setPosition({target->position.x, 0, target->position.z});
    // Arrived, the bus would stand inside the column.
    showMarker(glm::length(glm::vec2(straight.x, straight.z)) >= kMarkerNear);
    const bl::Polyline way(m_route->wayTo(from, target->position), false);
    const float distance = way.length();
    const glm::vec3 to =
        (way.empty() ? target->position : way.at(std::min(kLookAhead, distance))) - from;
    const glm::vec3 ahead = driven->forward(), right = driven->right();
    // Clockwise from straight ahead; the picture turns anticlockwise for positive angles.
    const float clockwise =
        std::atan2(to.x * right.x + to.z * right.z, to.x * ahead.x + to.z * ahead.z);
    if (bl::Object* a = arrow.get())
        a->setLocalRotation(glm::angleAxis(-clockwise, glm::vec3(0, 0, 1)));
    if (bl::Text* label = distanceLabel.get()) {
        const auto metres = static_cast<long long>(std::lround(distance));
        label->text = nameOf(target->kind) + " " + std::to_string(metres) + " m";
    }
}

}  // namespace busline
