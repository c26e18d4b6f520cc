/*
 * Adds speed times the frame's game time to a running offset, which advances even while the
 * renderer is missing or disabled.
 */
#include "rules/Animationtexture.h"

#include "platform/core/Clock.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace busline {

void Animationtexture::onLateFrame() {
    uvOffset += Animationspeed * static_cast<float>(clock().deltaTime);
    auto* renderer = object().get<bl::MeshRenderer>();
    if (renderer && renderer->enabled()) renderer->textureOffset = uvOffset;
}

}  // namespace busline
