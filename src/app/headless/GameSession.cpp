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
        bl::Log& log = m_engine.log();
        auto opened =
            bl::SqliteKeyStore::open(path, [&log](const std::string& line) { log.error(line); });
        // The game goes on with whatever store it was given and the player hears why, except
        // on a save it must not start on: starting says so.
        if (opened.refused) {
            m_saveRefusal = opened.problem;
        } else if (!opened.problem.empty()) {
            log.error(opened.problem);
        }
        for (const std::string& warning : opened.warnings)
            log.warning(warning);
        m_engine.setStore(std::move(opened.store));
    }

    m_loader = &m_engine.addSystem(
        std::make_unique<bl::SceneLoader>(m_engine, *m_registry, settings.content));
    m_loader->readBuildList();
}

std::string GameSession::start(const SceneRef& scene) {
    if (!m_saveRefusal.empty()) return m_saveRefusal;
    return switchScene(m_engine, *m_loader, scene);
}

std::string GameSession::unsavedProgress() {
    bl::KeyStore& store = m_engine.store();
    store.flush();
    if (store.allSaved()) return {};
    return "progress of this run could not be saved. " + store.saveNotice();
}

}  // namespace busline
