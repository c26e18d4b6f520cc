#pragma once

#include <optional>
#include <string>

#include "hud/RouteTarget.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace bl {
class Text;
}

namespace busline {

// The HUD's route guidance: an arrow that turns to point from the bus along the road to the
// route's next target (straight up the screen is straight ahead of the bus), and a line naming
// the target with its distance by road, as in "Next stop 120 m"; and a marker in the world (a
// column of light) moved to stand on that target, so it shows over the bus's roof (not once
// the bus is there, within 12 m). Once the bus has stood at a stop with its doors open (its
// animator's doorFlag), that stop is behind it and the guide points on to the next target,
// though the bus is still in the stop or pulling away from it. All are hidden while there is no
// bus, no level or nothing left to reach, while one of the level's own cut-scenes plays (a
// boarding), once the level is won or lost, and while the guide itself is switched off with the
// driving controls.
class GuideArrow : public bl::Component {
public:
    bl::ObjectHandle levels;  // holds the levels; the active child is the one being played
    std::string busTag = "Player";
    std::string finishName = "Last stop";  // what the line calls the finish
    std::string doorFlag = "open";         // the bus's animator boolean of its open doors
    bl::ObjectHandle arrow;
    bl::ObjectHandle panel;  // the arrow's backing, shown with it
    bl::Handle<bl::Text> distanceLabel;
    bl::ObjectHandle marker;

    // Points the arrow after the bus has moved this frame.
    void onLateFrame() override;
    // Switched off: takes its marker out of the world too.
    void onDisabled() override;

    static void describe(bl::Table<GuideArrow>& t);

    // The bus it guides: the first active object tagged busTag; null while there is none.
    bl::Object* bus();

private:
    bool doorsOpen(const bl::Object& bus) const;
    std::string nameOf(RouteTarget::Kind kind) const;
    void show(bool shown);
    void showMarker(bool shown);

    bl::ObjectHandle m_bus;
    std::optional<RouteTarget> m_route;  // of the level played, read when it begins
};

}  // namespace busline
