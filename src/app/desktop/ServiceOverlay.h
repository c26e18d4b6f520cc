#pragma once

#include <SDL.h>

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
    // How many of the window's top rows the banners at the top cover, for the game's widgets
    // to keep clear of.
    float topInset(glm::vec2 windowSize) const;
    // Within an ImGui frame, after the game's widgets: paints and answers this frame's mouse.
    void paint(glm::vec2 windowSize);
    // Enter presses the covering panel's first button (close, accept), Escape declines the
    // form. True when the key was the overlay's.
    bool key(SDL_Keycode key);

    // Where a banner of that size sits at that anchor, on the 1920 x 1080 canvas. Sizes are
    // the network's in points, at the scale of a phone held sideways (400 points high).
    static glm::vec4 bannerRect(bl::AdSize size, bl::AdPosition position);

private:
    bool button(const char* label, glm::vec4 rect, unsigned color);
    void paintBanners();
    void paintFullScreen();
    void paintConsentForm();

    bl::LocalAdNetwork& m_ads;
    bl::LocalConsent& m_consent;
    glm::vec2 m_scale{1, 1};
};

}  // namespace busline
