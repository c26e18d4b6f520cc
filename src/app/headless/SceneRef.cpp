/*
 * Decides whether scene text is a build index or a name, and matches scenes by whichever it holds.
 */
#include "app/headless/SceneRef.h"

#include <charconv>

#include "platform/core/Scene.h"

namespace busline {

SceneRef SceneRef::parse(std::string_view text) {
    int index = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, index);
    // from_chars accepts a minus sign, hence the extra test; overflow, as in 99999999999, gives a
    // name.
    if (!text.empty() && text.front() != '-' && ec == std::errc() && ptr == end) {
        return byIndex(index);
    }
    return {std::nullopt, std::string(text)};
}

bool SceneRef::matches(const bl::Scene& scene) const {
    return index ? scene.buildIndex() == *index : scene.name() == name;
}

}  // namespace busline
