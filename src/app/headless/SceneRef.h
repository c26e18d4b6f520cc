#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace bl {
class Scene;
}

namespace busline {

// A scene named on the command line or in a script: a build index ("3") or a name ("MainMenu").
struct SceneRef {
    std::optional<int> index;
    std::string name;

    // Text of digits only is a build index; anything else is a name.
    static SceneRef parse(std::string_view text);
    static SceneRef byIndex(int index) { return {index, {}}; }
    static SceneRef byName(std::string name) { return {std::nullopt, std::move(name)}; }

    std::string text() const { return index ? std::to_string(*index) : name; }
    bool matches(const bl::Scene& scene) const;
};

}  // namespace busline
