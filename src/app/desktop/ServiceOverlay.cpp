/*
 * Draws ads and the consent form on ImGui's foreground list and turns clicks and keys into calls
 * on the ad network and the consent service. What is showing is asked of those two each time, so
 * no copy of it is kept here. paint() first stores the window size and scale that the private
 * painters and button() read. bannerRect() serves both the painting and bannerRects(), from which
 * canvasArea() finds room for the widgets, so the two agree.
 */
#include "app/desktop/ServiceOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/consent/LocalConsent.h"

namespace busline {

namespace {

// The full-screen panels are laid out on this canvas and each axis is scaled on its own: in a 1280
// x 720 window the factor is 2/3, so x = 1500 lands on pixel 1000.
constexpr float kCanvasWidth = 1920;
constexpr float kCanvasHeight = 1080;

// A banner's size in window pixels.
glm::vec2 sizeInPixels(bl::AdSize size, glm::vec2 window) {
    switch (size.kind) {
        case bl::AdSize::Standard: return {320, 50};
        case bl::AdSize::MediumRectangle: return {300, 250};
        case bl::AdSize::Smart: return {window.x, 50};
        case bl::AdSize::AnchoredAdaptive: {
            // An anchored adaptive banner is as wide as asked and about a sixth as high: at
            // least 50 pixels, at most 90 or 15 % of the window's height.
            const float width =
                size.width > 0 ? std::min(static_cast<float>(size.width), window.x) : window.x;
            // The outer max keeps the upper bound at 50 or more, as std::clamp needs low <= high:
            // a window 300 high gives 0.15 * 300 = 45, raised to 50. At 1080 high the bound is 90,
            // and a banner 480 wide gets 480 / 6.4 = 75.
            const float most = std::max(50.0f, std::min(90.0f, 0.15f * window.y));
            return {width, std::clamp(std::round(width / 6.4f), 50.0f, most)};
        }
    }
    return {320, 50};
}

const char* formatTitle(bl::AdFormat format) {
    switch (format) {
        case bl::AdFormat::Interstitial: return "Interstitial";
        case bl::AdFormat::RewardedVideo: return "Rewarded video";
        case bl::AdFormat::RewardedInterstitial: return "Rewarded interstitial";
        case bl::AdFormat::AppOpen: return "App-open ad";
        case bl::AdFormat::Banner: return "Banner";
    }
    return "Ad";
}

bool rewarded(bl::AdFormat format) {
    return format == bl::AdFormat::RewardedVideo || format == bl::AdFormat::RewardedInterstitial;
}

}  // namespace

ServiceOverlay::ServiceOverlay(bl::LocalAdNetwork& ads, bl::LocalConsent& consent)
    : m_ads(ads), m_consent(consent) {}

bool ServiceOverlay::covering() const {
    return m_ads.fullScreen().has_value() || m_consent.formShowing();
}

std::vector<glm::vec4> ServiceOverlay::bannerRects(glm::vec2 windowSize) const {
    std::vector<glm::vec4> out;
    for (const bl::LocalAdNetwork::BannerView& b : m_ads.visibleBanners())
        out.push_back(bannerRect(b.size, b.position, windowSize));
    return out;
}

glm::vec4 ServiceOverlay::canvasArea(glm::vec2 windowSize) const {
    return clearArea(windowSize, bannerRects(windowSize));
}

glm::vec4 ServiceOverlay::bannerRect(bl::AdSize size, bl::AdPosition position, glm::vec2 window) {
    // Clipped before it is placed: for a banner wider than the window s.x becomes window.x, so
    // centre and right come out as 0 and not negative.
    const glm::vec2 s = glm::min(sizeInPixels(size, window), window);
    const float left = 0, centre = std::round((window.x - s.x) / 2), right = window.x - s.x;
    const float top = 0, middle = std::round((window.y - s.y) / 2), bottom = window.y - s.y;
    switch (position) {
        case bl::AdPosition::Top: return {centre, top, s.x, s.y};
        case bl::AdPosition::Bottom: return {centre, bottom, s.x, s.y};
        case bl::AdPosition::TopLeft: return {left, top, s.x, s.y};
        case bl::AdPosition::TopRight: return {right, top, s.x, s.y};
        case bl::AdPosition::BottomLeft: return {left, bottom, s.x, s.y};
        case bl::AdPosition::BottomRight: return {right, bottom, s.x, s.y};
        case bl::AdPosition::Center: return {centre, middle, s.x, s.y};
    }
    return {centre, top, s.x, s.y};
}

// Tries each combination of sides, four per banner, and keeps the one whose room holds the largest
// canvas of the window's shape. With a 320 x 50 banner at the bottom centre of 1920 x 1080,
// staying above it leaves 1030 of 1080, a share of about 0.954, and staying left of it 800 of
// 1920, about 0.417. Above wins, and the canvas is about 1831 x 1030. Without banners the single
// empty combination gives the whole window.
glm::vec4 ServiceOverlay::clearArea(glm::vec2 window, const std::vector<glm::vec4>& banners) {
    // Free room as (left, top, right, bottom); each banner cuts one side off it.
    const glm::vec4 whole{0, 0, window.x, window.y};
    glm::vec4 best = whole;
    float bestShare = -1;
    // Only the first six banners are weighed, which bounds the search at 4 to the 6th, 4096
    // combinations.
    const size_t n = std::min<size_t>(banners.size(), 6);
    size_t choices = 1;
    for (size_t i = 0; i < n; ++i)
        choices *= 4;
    for (size_t pick = 0; pick < choices; ++pick) {
        glm::vec4 room = whole;
        size_t code = pick;
        // pick is read as a base-4 number whose lowest digit is the first banner's side: 6 is
        // digit 2, then 1, so left of the first and below the second.
        for (size_t i = 0; i < n; ++i, code /= 4) {
            const glm::vec4 b = banners[i];
            switch (code % 4) {
                case 0: room.w = std::min(room.w, b.y); break;         // above it
                case 1: room.y = std::max(room.y, b.y + b.w); break;   // below it
                case 2: room.z = std::min(room.z, b.x); break;         // left of it
                default: room.x = std::max(room.x, b.x + b.z); break;  // right of it
            }
        }
        // The scarcer direction limits a canvas that must keep its shape, hence the smaller share.
        // It goes negative when two cuts cross.
        const float share = std::min((room.z - room.x) / window.x, (room.w - room.y) / window.y);
        if (share > bestShare) {
            bestShare = share;
            best = room;
        }
    }
    // The canvas keeps the window's shape, in the middle of the room it has.
    const float share = std::max(bestShare, 0.0f);
    const glm::vec2 size = window * share;
    const glm::vec2 at{std::floor((best.x + best.z - size.x) / 2),
                       std::floor((best.y + best.w - size.y) / 2)};
    return {at.x, at.y, std::floor(size.x), std::floor(size.y)};
}

namespace {

ImVec2 corner(glm::vec4 r, glm::vec2 scale) { return {r.x * scale.x, r.y * scale.y}; }
ImVec2 far(glm::vec4 r, glm::vec2 scale) { return {(r.x + r.z) * scale.x, (r.y + r.w) * scale.y}; }

// Centred lines of text in a canvas rectangle, each at its own size in canvas units.
void lines(glm::vec4 r, glm::vec2 scale, std::initializer_list<std::pair<std::string, float>> text,
           unsigned color) {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    float height = 0;
    for (const auto& [t, size] : text)
        height += size * 1.25f;
    // A line takes 1.25 times its size and the block is centred: three lines of 34 are 127.5 high
    // and start 56.25 below the top of a box 240 high.
    float y = r.y + (r.w - height) / 2;
    for (const auto& [t, size] : text) {
        // Letters scale with the height alone, so they keep their proportions in a window of
        // another shape, while the centring uses the box's own scaled width.
        const float px = size * scale.y;
        ImVec2 extent = font->CalcTextSizeA(px, FLT_MAX, 0, t.c_str());
        list->AddText(font, px, ImVec2(r.x * scale.x + (r.z * scale.x - extent.x) / 2, y * scale.y),
                      color, t.c_str());
        y += size * 1.25f;
    }
}

}  // namespace

bool ServiceOverlay::button(const char* label, glm::vec4 r, unsigned color) {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 min = corner(r, m_scale), max = far(r, m_scale);
    const bool over = io.MousePos.x >= min.x && io.MousePos.y >= min.y && io.MousePos.x < max.x &&
                      io.MousePos.y < max.y;
    // OR-ing the channels lightens a hovered button, for example 70 | 40 = 110, and the 0 in the
    // alpha place leaves its opacity alone.
    list->AddRectFilled(min, max, over ? (color | IM_COL32(40, 40, 40, 0)) : color, 10);
    lines(r, m_scale, {{label, 40}}, IM_COL32_WHITE);
    return over && io.MouseReleased[0];
}

void ServiceOverlay::paint(glm::vec2 windowSize) {
    m_scale = {windowSize.x / kCanvasWidth, windowSize.y / kCanvasHeight};
    m_window = windowSize;
    paintBanners();
    // An ad comes before the form when both are up. key() tests them in the same order, so the
    // keyboard answers the panel that is seen.
    if (m_ads.fullScreen()) {
        paintFullScreen();
    } else if (m_consent.formShowing()) {
        paintConsentForm();
    }
}

void ServiceOverlay::paintBanners() {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const glm::vec2 pixels{1, 1};
    for (const bl::LocalAdNetwork::BannerView& b : m_ads.visibleBanners()) {
        const glm::vec4 r = bannerRect(b.size, b.position, m_window);
        list->AddRectFilled(corner(r, pixels), far(r, pixels), IM_COL32(246, 246, 240, 255));
        list->AddRect(corner(r, pixels), far(r, pixels), IM_COL32(90, 90, 90, 255), 0, 0, 2);
        const std::string size = std::string(bl::LocalAdNetwork::sizeName(b.size)) + ", " +
                                 std::to_string(static_cast<int>(r.z)) + " x " +
                                 std::to_string(static_cast<int>(r.w));
        // A banner 50 high gets text of 15, 9 and 9, together 33 * 1.25 = 41.25 high, which fits;
        // from about 87 high the cap of 26 applies.
        const float big = std::min(26.0f, r.w * 0.3f);
        lines(r, pixels, {{"Advertisement", big}, {b.unit, big * 0.6f}, {size, big * 0.6f}},
              IM_COL32(40, 40, 40, 255));
    }
}

void ServiceOverlay::paintFullScreen() {
    // Dereferenced without a test, so this may be called only while an ad is up, as paint() makes
    // sure.
    const bl::LocalAdNetwork::FullScreen ad = *m_ads.fullScreen();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const glm::vec4 screen{0, 0, kCanvasWidth, kCanvasHeight};
    list->AddRectFilled(corner(screen, m_scale), far(screen, m_scale), IM_COL32(12, 14, 22, 250));
    const double left = std::max(0.0, ad.length - ad.elapsed);
    // Rounded up, so 4.2 seconds left shows 5 and the count does not reach 0 while time remains.
    const int seconds = static_cast<int>(std::ceil(left));
    std::string countdown;
    if (rewarded(ad.format)) {
        countdown = left > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned";
    } else {
        countdown = left > 0 ? "Ends in " + std::to_string(seconds) + " s" : "Ad finished";
    }
    lines({0, 240, kCanvasWidth, 420}, m_scale,
          {{"Advertisement", 96}, {formatTitle(ad.format), 56}, {ad.unit, 40}},
          IM_COL32(240, 240, 240, 255));
    lines({0, 680, kCanvasWidth, 80}, m_scale, {{countdown, 52}}, IM_COL32(255, 200, 87, 255));
    // Progress along the bottom of the ad.
    const float done =
        ad.length > 0 ? static_cast<float>(std::min(1.0, ad.elapsed / ad.length)) : 1;
    const glm::vec4 bar{0, kCanvasHeight - 16, kCanvasWidth * done, 16};
    list->AddRectFilled(corner(bar, m_scale), far(bar, m_scale), IM_COL32(242, 169, 59, 255));
    // A rewarded ad closed before its end pays nothing; the label says so.
    const char* close = rewarded(ad.format) && left > 0 ? "Close, no reward" : "Close";
    if (button(close, {1480, 40, 400, 100}, IM_COL32(70, 76, 90, 255))) m_ads.closeFullScreen();
}

void ServiceOverlay::paintConsentForm() {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const glm::vec4 screen{0, 0, kCanvasWidth, kCanvasHeight};
    list->AddRectFilled(corner(screen, m_scale), far(screen, m_scale), IM_COL32(0, 0, 0, 170));
    const glm::vec4 card{360, 200, 1200, 680};
    list->AddRectFilled(corner(card, m_scale), far(card, m_scale), IM_COL32(250, 250, 247, 255),
                        16);
    lines({360, 240, 1200, 120}, m_scale, {{"Your privacy", 64}}, IM_COL32(27, 42, 65, 255));
    lines({400, 380, 1120, 240}, m_scale,
          {{"Busline and its ad partners would like to use data from this", 34},
           {"device to show ads that suit you and to measure them.", 34},
           {"You can play either way.", 34}},
          IM_COL32(50, 50, 50, 255));
    // The two buttons lie apart, Decline from 460 to 920 and Accept from 1000 to 1460, so one
    // release gives one answer.
    if (button("Accept", {1000, 700, 460, 120}, IM_COL32(46, 134, 171, 255)))
        m_consent.answer(true);
    if (button("Decline", {460, 700, 460, 120}, IM_COL32(110, 116, 128, 255)))
        m_consent.answer(false);
}

bool ServiceOverlay::key(SDL_Keycode key) {
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (m_ads.fullScreen()) {
        if (enter) m_ads.closeFullScreen();
        // Claims every key while the ad is up, also those that do nothing to it, such as Escape,
        // so that a caller heeding the result keeps them from the game.
        return true;
    }
    if (m_consent.formShowing()) {
        if (enter) m_consent.answer(true);
        if (key == SDLK_ESCAPE) m_consent.answer(false);
        return true;
    }
    return false;
}

}  // namespace busline
