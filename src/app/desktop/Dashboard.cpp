/*
 * Paints the driver's speed, gear and steering wheel straight onto ImGui's background draw list,
 * and nothing at all outside the cab view. Coordinates are given in canvas units, 1080 to the
 * height of the area, and scaled to the window as they are drawn. What is drawn later covers what
 * came before, so the panel comes first, then its figures, then the wheel.
 */
#include "app/desktop/Dashboard.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "app/desktop/InputRouter.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace busline {

namespace {
constexpr int kCabView = 2;
}  // namespace

float Dashboard::wheelTurn(float appliedSteer) {
    // The clamp keeps an overshooting value at full lock. A steer of 0.5 gives 1.5 pi, three
    // quarters of a turn clockwise.
    return std::clamp(appliedSteer, -1.0f, 1.0f) * 3 * glm::pi<float>();
}

void Dashboard::paint(InputRouter& input, glm::vec4 area, ImFont* font) {
    const bl::FollowCamera* camera = input.followCamera();
    const bl::VehicleController* bus = input.playerBus();
    if (!camera || camera->view != kCabView || !bus || !input.controlsShown()) return;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    // In an area of 1280 by 720, k is 2/3 and cx is 960, so the hub at (960, 1050) lands 640 right
    // of and 700 below the area's corner.
    const float k = area.w / 1080;
    auto at = [&](float x, float y) { return ImVec2(area.x + x * k, area.y + y * k); };
    const float cx = area.z / k / 2;  // the canvas's middle, in its own units

    // The panel behind the wheel, with the speed on its left and the gear on its right.
    list->AddRectFilled(at(cx - 420, 900), at(cx + 420, 1080), IM_COL32(22, 26, 32, 235), 24 * k,
                        ImDrawFlags_RoundCornersTop);
    list->AddRect(at(cx - 420, 900), at(cx + 420, 1080), IM_COL32(70, 78, 90, 255), 24 * k,
                  ImDrawFlags_RoundCornersTop, 3 * k);
    const std::string speed = std::to_string(static_cast<int>(std::lround(bus->currentSpeed)));
    const std::string gear = bus->gear < 0 ? "R" : std::to_string(bus->gear);
    auto write = [&](const std::string& text, float size, ImVec2 centre, unsigned color) {
        const ImVec2 extent = font->CalcTextSizeA(size * k, FLT_MAX, 0, text.c_str());
        list->AddText(font, size * k, ImVec2(centre.x - extent.x / 2, centre.y - extent.y / 2),
                      color, text.c_str());
    };
    write(speed, 72, at(cx - 300, 965), IM_COL32(140, 230, 255, 255));
    write("km/h", 26, at(cx - 300, 1030), IM_COL32(180, 190, 200, 255));
    write(gear, 72, at(cx + 300, 965), IM_COL32(255, 200, 87, 255));
    write("gear", 26, at(cx + 300, 1030), IM_COL32(180, 190, 200, 255));

    // The wheel: a rim and three spokes, its top marked, turned as the driver holds it.
    const ImVec2 hub = at(cx, 1050);
    const float r = 190 * k;
    const float turn = wheelTurn(bus->appliedSteer);
    const unsigned rim = IM_COL32(78, 84, 94, 255), mark = IM_COL32(242, 169, 59, 255);
    list->AddCircle(hub, r, rim, 64, 30 * k);
    // With the wheel straight these point left, right and down, leaving the top free for the mark.
    for (float spoke : {-glm::half_pi<float>(), glm::half_pi<float>(), glm::pi<float>()}) {
        // Clockwise on screen from the top; the screen's y runs down.
        const float a = spoke + turn;
        list->AddLine(hub, ImVec2(hub.x + r * std::sin(a), hub.y - r * std::cos(a)), rim, 26 * k);
    }
    list->AddCircleFilled(hub, 56 * k, IM_COL32(96, 102, 112, 255), 32);
    // The mark runs 17 units either side of the rim's centre line, just past the 30-unit rim.
    list->AddLine(
        ImVec2(hub.x + (r - 17 * k) * std::sin(turn), hub.y - (r - 17 * k) * std::cos(turn)),
        ImVec2(hub.x + (r + 17 * k) * std::sin(turn), hub.y - (r + 17 * k) * std::cos(turn)), mark,
        14 * k);
}

}  // namespace busline
