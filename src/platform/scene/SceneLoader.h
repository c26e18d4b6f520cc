#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"

namespace bl {

class Engine;
class Registry;
class Scene;

// One line of content/build.json.
struct BuildEntry {
    int index = -1;
    std::string name;
    std::string file;  // relative to content/; empty when the scene is not present yet
};

// A scene being read in the background. Its progress stops at 0.9 while activation is held
// back; once allowed, the scene replaces the active one at the end of a frame.
class LoadOperation {
public:
    // Where progress waits while activation is held back.
    static constexpr float kHeldProgress = 0.9f;

    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    bool allowSceneActivation = true;

private:
    friend class SceneLoader;
    float m_progress = 0;
    bool m_done = false;
    std::string m_error;
};

// Reads scene files and templates, keeps the build list, and swaps the loaded scene.
// Every failure is logged as one error line naming the file, the place and the reason; the
// scene that is running stays as it is.
class SceneLoader : public EngineSystem {
public:
    SceneLoader(Engine& engine, const Registry& registry, std::filesystem::path contentRoot);
    ~SceneLoader() override;

    const std::filesystem::path& contentRoot() const { return m_root; }
    // Reads content/build.json; false (and logged) when it is missing or malformed.
    bool readBuildList();
    const std::vector<BuildEntry>& buildList() const { return m_build; }
    const BuildEntry* entry(int index) const;
    const BuildEntry* entry(std::string_view name) const;

    // Reads the scene now; it replaces the active scene at the end of the current frame (of the
    // next one when called between frames). False when it cannot be read. Of several loads asked
    // for in one frame the last wins; the earlier ones are dropped with a warning (a dropped
    // background load ends with that as its error).
    bool load(int buildIndex);
    bool load(std::string_view name);
    // A scene has been read and waits for the end of the frame to replace the active one.
    bool swapPending() const;
    // Reads the scene in the background. Null (and logged) for a scene the build does not have.
    std::shared_ptr<LoadOperation> loadInBackground(int buildIndex);
    std::shared_ptr<LoadOperation> loadInBackground(std::string_view name);

    // Instantiates a template of content/resources/ (the path without ".json", as in
    // "Prefabs/InternetLockUI") under the parent, or as a root of the active scene. Null when it
    // is missing or broken (logged).
    Object* instantiate(std::string_view resourcePath, Object* parent = nullptr);
    bool resourceExists(std::string_view resourcePath) const;

    // Reads a scene file into a scene that is not live yet. Null with the reason on failure.
    // Objects marked to be kept across loads are moved only when the loader swaps a scene in.
    std::unique_ptr<Scene> read(const std::filesystem::path& file, std::string name, int buildIndex,
                                std::string& error);

    void beforeFrame() override;

private:
    struct Impl;
    const BuildEntry* loadable(const BuildEntry* entry, const std::string& asked) const;
    bool loadEntry(const BuildEntry& entry);
    std::shared_ptr<LoadOperation> loadEntryInBackground(const BuildEntry& entry);

    std::unique_ptr<Impl> m_impl;
    Engine& m_engine;
    const Registry& m_registry;
    std::filesystem::path m_root;
    std::vector<BuildEntry> m_build;
};

}  // namespace bl
