#pragma once

#include <SDL.h>

#include <vector>

#include <glm/glm.hpp>

#include "platform/ads/AdTypes.h"

namespace bl {
class LocalAdNetwork;
class LocalConsent;
}  // namespace bl

namespace busline {

// Paints what our own ad network and consent service put in front of the player, on top of
// the game's widgets: banners as labelled panels at their anchors, a full-screen ad with its
// countdown and close button, the consent form with accept and decline. While a full-screen
// ad or the form is up it takes the pointer and the keyboard, as the real ones do: the game's
// widgets and the bus get none of it, and the game's clock runs on behind it.
class ServiceOverlay {
public:
    ServiceOverlay(bl::LocalAdNetwork& ads, bl::LocalConsent& consent);

    // A full-screen ad or the consent form covers the game.
    bool covering() const;
    // Where the visible banners lie, in window pixels.
    std::vector<glm::vec4> bannerRects(glm::vec2 windowSize) const;
    // The part of the window the game's widgets are drawn in, clear of every banner.
    glm::vec4 canvasArea(glm::vec2 windowSize) const;
    // Within an ImGui frame, after the game's widgets: paints and answers this frame's mouse.
    void paint(glm::vec2 windowSize);
    // Enter presses the covering panel's first button (close, accept), Escape declines the
    // form. True when the key was the overlay's.
    bool key(SDL_Keycode key);

    // Where a banner of that size sits at that anchor, in window pixels: banners are drawn at
    // their format's size in pixels (a medium rectangle is 300 x 250), clipped to the window.
    static glm::vec4 bannerRect(bl::AdSize size, bl::AdPosition position, glm::vec2 windowSize);
    // The largest part of the window, of the window's own shape, that no banner overlaps: for
    // each banner the canvas keeps above, below, left or right of it, whichever leaves the
    // widgets the most room, and sits in the middle of what is left.
    static glm::vec4 clearArea(glm::vec2 windowSize, const std::vector<glm::vec4>& banners);

private:
    bool button(const char* label, glm::vec4 rect, unsigned color);
    void paintBanners();
    void paintFullScreen();
    void paintConsentForm();

    bl::LocalAdNetwork& m_ads;
    bl::LocalConsent& m_consent;
    glm::vec2 m_scale{1, 1};
    glm::vec2 m_window{1920, 1080};
};

}  // namespace busline
