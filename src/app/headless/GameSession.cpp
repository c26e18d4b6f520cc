#include "app/headless/GameSession.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/headless/SceneSwitch.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/consent/LocalConsent.h"
#include "platform/core/SettingsReader.h"
#include "platform/device/FixedDeviceInfo.h"
#include "platform/device/SystemDeviceInfo.h"
#include "platform/net/CurlHttpsClient.h"
#include "platform/net/InternetCheckSettings.h"
#include "platform/net/LocalHttps.h"
#include "platform/render/QualitySettings.h"
#include "platform/rewards/LocalRewardCalendar.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/MemoryKeyStore.h"
#include "platform/store/SqliteKeyStore.h"
#include "startup/GameClasses.h"
#include "startup/RewardActions.h"

namespace busline {

namespace {

using Json = nlohmann::json;

// The settings file with the command line's overrides on top. Problems are logged and the
// rest is used.
Json readSettings(const std::filesystem::path& file, const std::vector<std::string>& overrides,
                  bl::Log& log) {
    Json settings = Json::object();
    if (std::ifstream in(file, std::ios::binary); in) {
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const bool tooDeep = bl::SettingsReader::nesting(text) > bl::SettingsReader::kMaxDepth;
        Json read = tooDeep ? Json() : Json::parse(text, nullptr, false);
        if (read.is_object()) {
            settings = std::move(read);
        } else if (tooDeep) {
            log.error("Settings " + file.string() + " nest deeper than " +
                      std::to_string(bl::SettingsReader::kMaxDepth) +
                      " levels: defaults are used.");
        } else {
            log.error("Settings " + file.string() + " are not a JSON object: defaults are used.");
        }
    }
    for (const std::string& o : overrides) {
        const size_t eq = o.find('=');
        const size_t dot = o.find('.');
        if (eq == std::string::npos || dot == std::string::npos || dot > eq) {
            log.error("The setting '" + o + "' is not SECTION.KEY=VALUE.");
            continue;
        }
        const std::string section = o.substr(0, dot);
        const std::string key = o.substr(dot + 1, eq - dot - 1);
        const std::string text = o.substr(eq + 1);
        if (bl::SettingsReader::nesting(text) > bl::SettingsReader::kMaxDepth) {
            log.error("The setting '" + o.substr(0, eq) + "' nests deeper than " +
                      std::to_string(bl::SettingsReader::kMaxDepth) + " levels.");
            continue;
        }
        Json value = Json::parse(text, nullptr, false);
        if (value.is_discarded()) value = text;
        if (!settings[section].is_object()) settings[section] = Json::object();
        settings[section][key] = std::move(value);
    }
    return settings;
}

// Returns a copy, so defaults added to a section later do not reach the merged settings; a missing
// section reads as an empty object.
Json section(const Json& settings, const char* name) {
    auto it = settings.find(name);
    return it == settings.end() ? Json::object() : *it;
}

}  // namespace

GameSession::GameSession(const SessionSettings& settings) {
    // Comes first so that messages logged during the rest of the setup are echoed too.
    m_engine.log().echoTo(settings.logEcho);
    m_registry = &m_engine.addSystem(std::make_unique<bl::Registry>());
    registerGameClasses(*m_registry);

    // Stays empty for a save in memory, which later leaves analytics without an events file.
    std::optional<std::filesystem::path> savePath;
    if (settings.save == ":memory:") {
        m_engine.setStore(std::make_unique<bl::MemoryKeyStore>());
    } else {
        auto path = settings.save ? std::filesystem::path(*settings.save)
                                  : bl::SqliteKeyStore::defaultSavePath();
        savePath = path;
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
    installServices(settings, savePath);
}

void GameSession::installServices(const SessionSettings& settings,
                                  const std::optional<std::filesystem::path>& savePath) {
    const Json all =
        readSettings(settings.content / "settings.json", settings.overrides, m_engine.log());
    std::vector<std::string> problems;

    const Json device = section(all, "device");
    if (device.empty()) {
        m_engine.addSystem<bl::DeviceInfo>(std::make_unique<bl::SystemDeviceInfo>(m_engine));
    } else {
        m_engine.addSystem<bl::DeviceInfo>(std::make_unique<bl::FixedDeviceInfo>(
            m_engine, bl::FixedDeviceInfo::read(device, problems)));
    }

    Json adsSection = section(all, "ads");
    // With a player at the screen, full-screen ads wait for the close button.
    if (settings.playerPresent && !adsSection.contains("closeByItself"))
        adsSection["closeByItself"] = false;
    auto ads = std::make_unique<bl::LocalAdNetwork>(m_engine,
                                                    bl::LocalAdNetwork::read(adsSection, problems));
    m_ads = ads.get();
    m_engine.addSystem<bl::AdNetwork>(std::move(ads));

    Json consentSection = section(all, "consent");
    if (settings.playerPresent && !consentSection.contains("answer"))
        consentSection["answer"] = "player";
    auto consent = std::make_unique<bl::LocalConsent>(
        m_engine, bl::LocalConsent::read(consentSection, problems));
    m_consent = consent.get();
    m_engine.addSystem<bl::ConsentService>(std::move(consent));

    std::optional<std::filesystem::path> events;
    if (savePath) events = savePath->parent_path() / bl::JsonLinesAnalytics::kFileName;
    m_engine.addSystem<bl::AnalyticsService>(std::make_unique<bl::JsonLinesAnalytics>(
        m_engine, bl::JsonLinesAnalytics::read(section(all, "analytics"), problems), events));

    auto calendar = bl::LocalRewardCalendar::read(section(all, "rewards"), problems);
    if (settings.date) calendar.today = bl::CalendarDate::parse(*settings.date);
    m_engine.addSystem<bl::RewardCalendar>(
        std::make_unique<bl::LocalRewardCalendar>(m_engine, std::move(calendar)));

    // Headless runs answer requests from our own network unless told to go out; the desktop
    // game goes out unless told otherwise.
    const Json net = section(all, "net");
    bool standIn = !settings.playerPresent;
    // A standIn that is not true or false is reported like every other setting.
    bl::SettingsReader netReader(net, "net", problems);
    netReader.flag("standIn", standIn);
    if (standIn) {
        // The section's own shape has been reported already.
        const Json httpsSection = net.is_object() ? net : Json::object();
        m_engine.addSystem<bl::HttpsClient>(std::make_unique<bl::LocalHttps>(
            m_engine, bl::LocalHttps::read(httpsSection, problems)));
    } else {
        // Peers are checked against the system's certificates, or the file the settings name.
        std::optional<std::filesystem::path> certificates;
        if (auto it = net.find("certificates"); net.is_object() && it != net.end()) {
            if (it->is_string() && !it->get<std::string>().empty()) {
                certificates = it->get<std::string>();
            } else {
                problems.push_back("net.certificates: not the path of a certificate file");
            }
        }
        m_engine.addSystem<bl::HttpsClient>(
            std::make_unique<bl::CurlHttpsClient>(m_engine, certificates));
    }

    // A run without a player, or a scripted one, is a test: it leaves the lock out unless the
    // command line asks for it, so that it gives the same result offline.
    Json lock = section(all, "internetLock");
    const bool askedFor =
        std::any_of(settings.overrides.begin(), settings.overrides.end(),
                    [](const std::string& o) { return o.starts_with("internetLock.enabled="); });
    if (!settings.internetLockByDefault && !askedFor) lock["enabled"] = false;
    m_engine.addSystem(std::make_unique<bl::InternetCheckSettings>(
        m_engine, bl::InternetCheckSettings::read(lock, problems)));

    // The automatic quality chooses a preset at start-up; "quality.level" chooses one before
    // any scene runs (for a level played straight from the command line), and
    // "quality.renderScale" draws the 3D scene smaller and stretches it over the window.
    auto& quality = m_engine.need<bl::QualitySettings>();
    const Json qualitySection = section(all, "quality");
    if (qualitySection.contains("level")) {
        int level = quality.level();
        bl::SettingsReader(qualitySection, "quality", problems).integer("level", level, 0, 2);
        quality.selectPreset(level);
    }
    if (qualitySection.contains("renderScale")) {
        double scale = quality.renderScale();
        bl::SettingsReader(qualitySection, "quality", problems)
            .number("renderScale", scale, 0.25, 1);
        quality.setRenderScale(static_cast<float>(scale));
    }

    for (const std::string& p : problems)
        m_engine.log().error("Settings: " + p);
    installRewardActions(m_engine);
}

std::string GameSession::start(const SceneRef& scene) {
    // Checked before any scene is loaded, so nothing is played on a refused save.
    if (!m_saveRefusal.empty()) return m_saveRefusal;
    return switchScene(m_engine, *m_loader, scene);
}

std::string GameSession::unsavedProgress() {
    bl::KeyStore& store = m_engine.store();
    // Has to come before the question below, so that writes still pending get their chance to
    // reach the save.
    store.flush();
    if (store.allSaved()) return {};
    return "progress of this run could not be saved. " + store.saveNotice();
}

}  // namespace busline
