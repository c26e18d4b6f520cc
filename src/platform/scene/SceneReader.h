#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflection.h"

namespace bl {

class Registry;
class Scene;

// Turns the JSON of scene files and templates into objects, in two passes: first the whole tree
// with every component constructed, then every field through its class's table, so references
// may point forward. No hook runs while this happens: a scene that is not live runs none, and
// roots built into a live scene are held inactive until all their fields are set.
class SceneReader {
public:
    // The parsed document of a template, by its path under resources/; null with the reason
    // when it cannot be had.
    using Templates =
        std::function<std::shared_ptr<const Json>(std::string_view path, std::string& error)>;

    struct Result {
        std::vector<Object*> roots;
        // Roots marked to survive scene loads; the caller moves them when the scene goes live.
        std::vector<ObjectHandle> keep;
        // The place and the reason when the build was refused; nothing built is left behind.
        std::string error;
    };

    // Absurd input is refused before it can exhaust the stack or the memory.
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxJsonDepth = 256;
    static constexpr size_t kMaxParts = 100000;    // lists and objects, entries and components
    static constexpr size_t kMaxValues = 1000000;  // numbers, texts, flags and nulls
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

    SceneReader(const Registry& registry, Templates templates);

    // The whole text of a file; false with the reason.
    static bool readFile(const std::filesystem::path& file, std::string& text, std::string& error);
    // A JSON document, read in time proportional to its length; nothing with "line L, column C:
    // reason" when the text is malformed, or the reason when it nests deeper than kMaxJsonDepth
    // or holds more than kMaxParts lists and objects (object entries, components and those in
    // their fields) or kMaxValues other values (refused as soon as it does).
    static std::optional<Json> parse(std::string_view text, std::string& error);

    // Builds the objects of a scene file as roots of the scene. Paths are from the scene's root.
    Result buildScene(const Json& document, Scene& scene) const;
    // Builds a template under the parent, or as roots of the scene. Paths inside it are from
    // the template's own root.
    Result buildTemplate(std::string_view path, Scene& scene, Object* parent) const;

private:
    const Registry& m_registry;
    Templates m_templates;
};

}  // namespace bl
