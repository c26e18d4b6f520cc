#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace busline {

// Scrolls the texture of its object's renderer at a steady rate: screens, water, signs. The
// offset grows without end; the texture repeats.
class Animationtexture : public bl::Component {
public:
    glm::vec2 Animationspeed{-0.5f, 0.0f};  // texture widths per game second
    glm::vec2 uvOffset{0.0f, 0.0f};

    // After every frame call: moves the offset on and hands it to an enabled renderer.
    void onLateFrame() override;

    static void describe(bl::Table<Animationtexture>& t) {
        t.field("Animationspeed", &Animationtexture::Animationspeed)
            .field("uvOffset", &Animationtexture::uvOffset);
    }
};

}  // namespace busline
