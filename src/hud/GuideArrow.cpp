#include "hud/GuideArrow.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "hud/RouteTarget.h"
#include "hud/TimeManager.h"
#include "platform/anim/CutScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

namespace busline {

namespace {

bl::Object* firstActiveTagged(bl::Object& o, const std::string& tag) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.compareTag(tag)) return &o;
    for (const auto& child : o.children()) {
        if (bl::Object* found = firstActiveTagged(*child, tag)) return found;
    }
    return nullptr;
}

// A cut-scene of the level itself (a boarding) is playing: the player is watching, not driving.
bool filming(const bl::Object& o) {
    if (!o.activeInHierarchy()) return false;
    if (const auto* cut = o.get<bl::CutScene>(); cut && cut->enabled()) return true;
    return std::any_of(o.children().begin(), o.children().end(),
                       [](const auto& child) { return filming(*child); });
}

}  // namespace

void GuideArrow::describe(bl::Table<GuideArrow>& t) {
    t.field("levels", &GuideArrow::levels)
        .field("busTag", &GuideArrow::busTag)
        .field("finishName", &GuideArrow::finishName)
        .field("arrow", &GuideArrow::arrow)
        .field("panel", &GuideArrow::panel)
        .field("distanceLabel", &GuideArrow::distanceLabel)
        .field("marker", &GuideArrow::marker);
}

bl::Object* GuideArrow::bus() {
    bl::Object* found = m_bus.get();
    if (found && found->activeInHierarchy() && found->compareTag(busTag)) return found;
    found = nullptr;
    for (const auto& root : engine().activeScene().roots()) {
        if ((found = firstActiveTagged(*root, busTag))) break;
    }
    m_bus = found;
    return found;
}

std::string GuideArrow::nameOf(RouteTarget::Kind kind) const {
    switch (kind) {
        case RouteTarget::Kind::Stop: return "Next stop";
        case RouteTarget::Kind::PickUp: return "Pick-up";
        case RouteTarget::Kind::Finish: return finishName;
    }
    return {};
}

void GuideArrow::show(bool shown) {
    for (bl::Object* o : {arrow.get(), panel.get(), marker.get()}) {
        if (o && o->activeSelf() != shown) o->setActive(shown);
    }
    if (bl::Text* label = distanceLabel.get(); label && !shown) label->text.clear();
}

void GuideArrow::onLateFrame() {
    const bl::Object* holder = levels.get();
    const TimeManager* timer = TimeManager::Instance.get();
    // Once the level is over there is nowhere left to go.
    const bool over = timer && (timer->isLevelComplete || timer->isLevelFailed);
    const bl::Object* level = holder && !over ? RouteTarget::activeLevel(*holder) : nullptr;
    if (level && filming(*level)) level = nullptr;
    bl::Object* driven = level ? bus() : nullptr;
    const auto target = driven ? RouteTarget::next(*level, driven->position()) : std::nullopt;
    if (!target) {
        show(false);
        return;
    }
    show(true);
    if (bl::Object* m = marker.get()) m->setPosition({target->position.x, 0, target->position.z});
    const glm::vec3 to = target->position - driven->position();
    const glm::vec3 ahead = driven->forward(), right = driven->right();
    // Clockwise from straight ahead; the picture turns anticlockwise for positive angles.
    const float clockwise =
        std::atan2(to.x * right.x + to.z * right.z, to.x * ahead.x + to.z * ahead.z);
    if (bl::Object* a = arrow.get())
        a->setLocalRotation(glm::angleAxis(-clockwise, glm::vec3(0, 0, 1)));
    if (bl::Text* label = distanceLabel.get()) {
        const auto metres = static_cast<long long>(std::lround(glm::length(glm::vec2(to.x, to.z))));
        label->text = nameOf(target->kind) + " " + std::to_string(metres) + " m";
    }
}

}  // namespace busline
