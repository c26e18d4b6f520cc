#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/SceneRef.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace bl {
class SceneLoader;
class LocalAdNetwork;
class LocalConsent;
}  // namespace bl

namespace busline {

struct SessionSettings {
    // ":memory:" keeps the saved data in memory; none means the player's save file.
    std::optional<std::string> save;
    std::filesystem::path content;
    std::ostream* logEcho = nullptr;  // console lines are also printed here as they are written
    // Overrides of the settings file, "SECTION.KEY=VALUE" (the value as JSON, else as text).
    std::vector<std::string> overrides = {};
    std::optional<std::string> date = {};  // YYYY-MM-DD: the reward calendar's today
    // The desktop game: a player closes full-screen ads and answers the consent form.
    bool playerPresent = false;
    // The internet lock as the settings have it; otherwise it is left out unless the overrides
    // set "internetLock.enabled" (tests and headless runs stay the same offline).
    bool internetLockByDefault = false;
};

// The game as every front end sets it up: the engine with its key store, the class tables of
// the game, the scene loader with its build list, and the outside services (ad network,
// consent, analytics, reward calendar, HTTPS, device information), configured here from the
// "ads", "consent", "analytics", "rewards", "net", "internetLock" and "device" sections of
// content/settings.json and the command line's overrides.
class GameSession {
public:
    explicit GameSession(const SessionSettings& settings);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bl::Engine& engine() { return m_engine; }
    const bl::Registry& registry() const { return *m_registry; }
    bl::SceneLoader& loader() { return *m_loader; }
    // Our own ad network and consent service, which the desktop game draws.
    bl::LocalAdNetwork& ads() { return *m_ads; }
    bl::LocalConsent& consent() { return *m_consent; }

    // Loads the scene the game starts in and runs its first frames (a frame of 0 s). Empty when
    // it is running, otherwise why not: a save the game must not start on (another copy holds
    // it, or the path is not a file) stops it here.
    std::string start(const SceneRef& scene);
    // At the end of a run: saves what can still be saved; empty when everything written reached
    // the save, otherwise one sentence saying what was not kept.
    std::string unsavedProgress();

private:
    void installServices(const SessionSettings& settings,
                         const std::optional<std::filesystem::path>& savePath);

    bl::Engine m_engine;
    bl::LocalAdNetwork* m_ads = nullptr;
    bl::LocalConsent* m_consent = nullptr;
    // Both are systems of the engine, which keeps its systems until its scenes are gone: the
    // components point into the class tables until they are destroyed.
    bl::Registry* m_registry = nullptr;
    bl::SceneLoader* m_loader = nullptr;
    std::string m_saveRefusal;
};

}  // namespace busline
