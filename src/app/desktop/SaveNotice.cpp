#include "app/desktop/SaveNotice.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "platform/store/KeyStore.h"

namespace busline {

void SaveNotice::paint(const bl::KeyStore& store, glm::vec2 windowSize) {
    const std::string notice = store.saveNotice();
    if (notice.empty()) return;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    // Sized with the window, as the rest of the interface is.
    const float size = std::max(14.0f, windowSize.y / 36.0f);
    const float pad = size * 0.4f;
    const ImVec2 extent =
        ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, windowSize.x - 4 * pad, notice.c_str());
    // Along the bottom edge, clear of the HUD's clock and coins at the top.
    const ImVec2 at((windowSize.x - extent.x) / 2, windowSize.y - extent.y - pad * 1.5f);
    list->AddRectFilled(ImVec2(at.x - pad, at.y - pad * 0.5f),
                        ImVec2(at.x + extent.x + pad, at.y + extent.y + pad * 0.5f),
                        IM_COL32(120, 20, 20, 220), pad);
    list->AddText(ImGui::GetFont(), size, at, IM_COL32(255, 255, 255, 255), notice.c_str(), nullptr,
                  windowSize.x - 4 * pad);
}

}  // namespace busline
