/*
 * Checks a renderer's shape and pattern names against fixed lists when the component is created,
 * logging a warning for an unknown one and leaving the field as it was.
 */
#include "platform/render/MeshRenderer.h"

#include <array>

#include "platform/core/Log.h"

namespace bl {

// The comparison is exact and case-sensitive, so "Box" is unknown.
bool MeshRenderer::knownMesh(std::string_view name) {
    static constexpr std::array<std::string_view, 6> kShapes = {"box",    "cylinder", "plane",
                                                                "sphere", "capsule",  "cone"};
    for (std::string_view s : kShapes) {
        if (s == name) return true;
    }
    return false;
}

int MeshRenderer::patternNumber(std::string_view name) {
    // The position in this list is the number returned, so "waves" gives 2; reordering the entries
    // would change what the front end is told to paint.
    static constexpr std::array<std::string_view, 4> kPatterns = {"", "stripes", "waves",
                                                                  "checker"};
    for (size_t i = 0; i < kPatterns.size(); ++i) {
        if (kPatterns[i] == name) return static_cast<int>(i);
    }
    return -1;
}

void MeshRenderer::onCreate() {
    if (!knownMesh(mesh)) {
        log().warning("MeshRenderer on " + object().path() + ": unknown mesh '" + mesh +
                      "'; it is not drawn");
    }
    if (!knownTexture(texture)) {
        log().warning("MeshRenderer on " + object().path() + ": unknown texture '" + texture +
                      "'; the plain colour is drawn");
    }
}

}  // namespace bl
