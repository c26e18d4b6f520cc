#include "app/headless/GameSession.h"

#include "app/headless/SceneSwitch.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/MemoryKeyStore.h"
#include "platform/store/SqliteKeyStore.h"
#include "startup/GameClasses.h"

namespace busline {

GameSession::GameSession(const SessionSettings& settings) {
    m_engine.log().echoTo(settings.logEcho);
    m_registry = &m_engine.addSystem(std::make_unique<bl::Registry>());
    registerGameClasses(*m_registry);

    if (settings.save == ":memory:") {
        m_engine.setStore(std::make_unique<bl::MemoryKeyStore>());
    } else {
        auto path = settings.save ? std::filesystem::path(*settings.save)
                                  : bl::SqliteKeyStore::defaultSavePath();
        auto opened = bl::SqliteKeyStore::open(path);
        // The game goes on with whatever store it was given; the player hears why.
        if (!opened.problem.empty())
            m_engine.log().error("Save " + path.string() + ": " + opened.problem);
        if (opened.store) m_engine.setStore(std::move(opened.store));
    }

    m_loader = &m_engine.addSystem(
        std::make_unique<bl::SceneLoader>(m_engine, *m_registry, settings.content));
    m_loader->readBuildList();
}

std::string GameSession::start(const SceneRef& scene) {
    return switchScene(m_engine, *m_loader, scene);
}

}  // namespace busline
