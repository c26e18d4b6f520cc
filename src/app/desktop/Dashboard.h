#pragma once

#include <glm/glm.hpp>

struct ImFont;

namespace busline {

class InputRouter;

// The dashboard seen from the driver's seat: while the camera is in the cab view and the level
// shows its driving controls, the lower middle of the screen shows the bus's speed and gear on
// a panel and the steering wheel, turned as the front wheels are.
class Dashboard {
public:
    // Within an ImGui frame, under the HUD's widgets, on the part of the window the HUD's canvas
    // fills (clear of the banners).
    void paint(InputRouter& input, glm::vec4 area, ImFont* font);

    // How far the hand wheel is turned on screen, radians clockwise, for the steering applied
    // (-1 full lock left to 1 full lock right): a bus's wheel turns one and a half times to
    // each lock.
    static float wheelTurn(float appliedSteer);
};

}  // namespace busline
