#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/desktop/ServiceOverlay.h"
#include "app/desktop/UiPainter.h"

namespace busline {
namespace {

using bl::AdPosition;
using bl::AdSize;

// A widget's rectangle on the canvas, with where it was found.
struct Widget {
    glm::vec4 rect;
    std::string where;
};

void collect(const nlohmann::json& object, const std::string& path, std::vector<Widget>& out) {
    const std::string here = path + "/" + object.value("name", std::string("?"));
    for (const auto& c : object.value("components", nlohmann::json::array())) {
        static const char* kWidgets[] = {"Image", "Text", "Button", "Slider", "InputField"};
        const std::string type = c.value("type", std::string());
        if (std::find(std::begin(kWidgets), std::end(kWidgets), type) == std::end(kWidgets))
            continue;
        const auto fields = c.value("fields", nlohmann::json::object());
        if (!fields.contains("rect")) continue;
        const auto& r = fields["rect"];
        out.push_back({{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()},
                       here + "#" + type});
    }
    for (const auto& child : object.value("children", nlohmann::json::array()))
        collect(child, here, out);
}

// Every widget of every scene and template, shown or not: every panel of the game.
std::vector<Widget> everyWidget() {
    std::vector<Widget> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BUSLINE_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json scene = nlohmann::json::parse(in);
        if (!scene.is_object() || !scene.contains("objects")) continue;
        for (const auto& o : scene["objects"])
            collect(o, entry.path().filename().string(), out);
    }
    return out;
}

bool overlaps(glm::vec4 a, glm::vec4 b) {
    // Half a pixel of rounding at a shared edge is no overlap.
    constexpr float e = 0.5f;
    return a.x + e < b.x + b.z && b.x + e < a.x + a.z && a.y + e < b.y + b.w && b.y + e < a.y + a.w;
}

// With any banner up, at any of its positions, and with the two the menu shows together, no
// widget of any panel lies under a banner or outside the window, at the window sizes players
// use.
TEST(BannerLayout, NoPanelOrButtonLiesUnderABanner) {
    const std::vector<Widget> widgets = everyWidget();
    ASSERT_GT(widgets.size(), 200u) << "the content's widgets were found";
    const AdSize sizes[] = {{AdSize::Standard, 0},
                            {AdSize::MediumRectangle, 0},
                            {AdSize::AnchoredAdaptive, 0},
                            {AdSize::AnchoredAdaptive, 500},
                            {AdSize::Smart, 0}};
    const AdPosition positions[] = {
        AdPosition::Top,        AdPosition::Bottom,      AdPosition::TopLeft, AdPosition::TopRight,
        AdPosition::BottomLeft, AdPosition::BottomRight, AdPosition::Center};
    for (glm::vec2 window :
         {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(1024, 768), glm::vec2(800, 600)}) {
        std::vector<std::vector<glm::vec4>> layouts;
        for (AdSize size : sizes) {
            for (AdPosition position : positions)
                layouts.push_back({ServiceOverlay::bannerRect(size, position, window)});
        }
        layouts.push_back(
            {ServiceOverlay::bannerRect({AdSize::AnchoredAdaptive, 0}, AdPosition::Top, window),
             ServiceOverlay::bannerRect({AdSize::MediumRectangle, 0}, AdPosition::BottomLeft,
                                        window)});
        for (size_t k = 0; k < layouts.size(); ++k) {
            const std::vector<glm::vec4>& banners = layouts[k];
            const glm::vec4 area = ServiceOverlay::clearArea(window, banners);
            SCOPED_TRACE("window " + std::to_string(window.x) + " x " + std::to_string(window.y) +
                         ", layout " + std::to_string(k));
            // The widgets keep a usable share of the window, in its own shape.
            EXPECT_GT(area.z, window.x * 0.3f);
            EXPECT_NEAR(area.z / area.w, window.x / window.y, 0.02f);
            const glm::vec2 scale{area.z / UiPainter::kCanvasWidth,
                                  area.w / UiPainter::kCanvasHeight};
            for (const Widget& w : widgets) {
                const glm::vec4 r{area.x + w.rect.x * scale.x, area.y + w.rect.y * scale.y,
                                  w.rect.z * scale.x, w.rect.w * scale.y};
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.z <= window.x + 0.5f &&
                            r.y + r.w <= window.y + 0.5f)
                    << w.where << " leaves the window";
                for (const glm::vec4& b : banners)
                    EXPECT_FALSE(overlaps(r, b)) << w.where << " lies under a banner";
            }
        }
    }
}

}  // namespace
}  // namespace busline
