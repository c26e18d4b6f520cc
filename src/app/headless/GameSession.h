#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/headless/SceneRef.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace bl {
class SceneLoader;
}

namespace busline {

struct SessionSettings {
    // ":memory:" keeps the saved data in memory; none means the player's save file.
    std::optional<std::string> save;
    std::filesystem::path content;
    std::ostream* logEcho = nullptr;  // console lines are also printed here as they are written
};

// The game as every front end sets it up: the engine with its key store, the class tables of
// the game and the scene loader with its build list.
class GameSession {
public:
    explicit GameSession(const SessionSettings& settings);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bl::Engine& engine() { return m_engine; }
    const bl::Registry& registry() const { return *m_registry; }
    bl::SceneLoader& loader() { return *m_loader; }

    // Loads the scene the game starts in and runs its first frames (a frame of 0 s). Empty when
    // it is running, otherwise why not: a save the game must not start on (another copy holds
    // it, or the path is not a file) stops it here.
    std::string start(const SceneRef& scene);
    // At the end of a run: saves what can still be saved; empty when everything written reached
    // the save, otherwise one sentence saying what was not kept.
    std::string unsavedProgress();

private:
    bl::Engine m_engine;
    // Both are systems of the engine, which keeps its systems until its scenes are gone: the
    // components point into the class tables until they are destroyed.
    bl::Registry* m_registry = nullptr;
    bl::SceneLoader* m_loader = nullptr;
    std::string m_saveRefusal;
};

}  // namespace busline
