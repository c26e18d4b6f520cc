/*
 * Starts a GameSession on a small content folder and reads back how its services were configured.
 * Settings come from settings.json and from SECTION.KEY=VALUE overrides, which win key by key. A
 * refused value is reported in the engine's log and leaves the default standing, so the tests look
 * at both the log and the services. SessionFolders deletes the save folder when it is destroyed,
 * so it has to be declared before the session that uses it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/headless/GameSession.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/device/DeviceInfo.h"
#include "platform/net/InternetCheckSettings.h"
#include "platform/rewards/RewardCalendar.h"
#include "support/TinyBuild.h"

namespace busline {
namespace {

namespace fs = std::filesystem;

// A content folder with the given settings file, and a save folder beside it.
class SessionFolders {
public:
    // The build member is constructed before this body runs, so its root is there to write to. The
    // temporary stream closes at the end of its statement, which puts the whole file on disk
    // before a session reads it. mkdtemp replaces the X's in place and therefore needs a writable
    // string.
    explicit SessionFolders(const std::string& settings) {
        std::ofstream(build.root() / "settings.json") << settings;
        std::string pattern = (fs::temp_directory_path() / "busline-save-XXXXXX").string();
        saves = mkdtemp(pattern.data());
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~SessionFolders() {
        std::error_code ec;
        fs::remove_all(saves, ec);
    }
    // The fields are filled by position, so this list has to follow the order in which
    // SessionSettings takes them.
    SessionSettings settings(std::vector<std::string> overrides = {}) const {
        return {(saves / "save.db").string(), build.root(), nullptr,
                std::move(overrides),         {},           false};
    }
    testing::TinyBuild build{{"Startup", "Next"}};
    fs::path saves;
};

TEST(GameSession, TheSettingsFileConfiguresTheServicesAndTheCommandLineHasTheLastWord) {
    SessionFolders folders(R"({"ads": {"showSeconds": 5, "loadSeconds": 2},
                               "device": {"memoryMB": 2047},
                               "rewards": {"amounts": [10, 20]}})");
    // showSeconds is set twice, 5 in the file and 1 here, while loadSeconds is in the file alone;
    // together they show that an override replaces one key and not its section. The list is
    // written as JSON, the date as bare text.
    GameSession session(folders.settings(
        {"ads.showSeconds=1", "ads.failing=[\"banner\"]", "rewards.today=2026-12-24"}));
    bl::Engine& engine = session.engine();
    EXPECT_DOUBLE_EQ(session.ads().settings().showSeconds, 1) << "the command line wins";
    EXPECT_DOUBLE_EQ(session.ads().settings().loadSeconds, 2) << "the file's own value stays";
    EXPECT_EQ(session.ads().settings().failing, std::set<bl::AdFormat>{bl::AdFormat::Banner});
    EXPECT_EQ(bl::DeviceInfo::of(engine)->systemMemoryMB(), 2047);
    ASSERT_NE(bl::RewardCalendar::of(engine), nullptr);
    EXPECT_EQ(bl::RewardCalendar::of(engine)->rewards().size(), 2u);
    // No complaint may be logged, so the unquoted date has to be accepted as it stands.
    EXPECT_FALSE(engine.log().contains("Settings:"));
}

TEST(GameSession, BadSettingsAreReportedOneByOneAndTheRestIsUsed) {
    SessionFolders folders(R"({"ads": {"fillRate": 2, "showSeconds": "long", "loadSeconds": 1}})");
    // The first override has neither a dot nor an equals sign; the second is well formed but names
    // an unknown answer.
    GameSession session(folders.settings({"adsfillRate", "consent.answer=maybe"}));
    const bl::Log& log = session.engine().log();
    for (const char* part :
         {"settings \"ads.fillRate\": 2.0 is outside 0.0 to 1.0",
          "settings \"ads.showSeconds\": not a number", "'adsfillRate' is not SECTION.KEY=VALUE",
          "\"maybe\" is not accept, decline or player"}) {
        EXPECT_TRUE(log.contains(part)) << part;
    }
    // One bad key does not discard its section: fillRate and showSeconds fall back to 1 and 3,
    // while loadSeconds keeps the 1 from the file.
    EXPECT_DOUBLE_EQ(session.ads().settings().fillRate, 1) << "a refused value keeps its default";
    EXPECT_DOUBLE_EQ(session.ads().settings().showSeconds, 3);
    EXPECT_DOUBLE_EQ(session.ads().settings().loadSeconds, 1);
}

// Every setting of the wrong type or range is reported, whichever section holds it, and its
// default is kept.
TEST(GameSession, EveryWrongTypeOrRangeIsReported) {
    // Each override is paired with a fragment of its report. Values are not converted to fit: 0
    // and 1 do not pass for false and true, and 1.5 is not cut to a whole number.
    const std::pair<const char*, const char*> cases[] = {
        {"net.standIn=1", "settings \"net.standIn\": not true or false"},
        {"net.standIn=\"yes\"", "settings \"net.standIn\": not true or false"},
        {"net.latencySeconds=-1", "settings \"net.latencySeconds\": -1.0 is outside"},
        {"net.online=0", "settings \"net.online\": not true or false"},
        {"consent.required=1", "settings \"consent.required\": not true or false"},
        {"device.processors=0", "settings \"device.processors\": 0 is outside 1 to 4096"},
        {"analytics.checkSeconds=\"soon\"", "settings \"analytics.checkSeconds\": not a number"},
        {"ads.seed=1.5", "settings \"ads.seed\": not a whole number"},
    };
    for (const auto& [override, report] : cases) {
        // A new session for each case starts a new log, so an earlier report cannot satisfy a
        // later check.
        SessionFolders folders("{}");
        GameSession session(folders.settings({override}));
        EXPECT_TRUE(session.engine().log().contains(report)) << override;
    }
}

TEST(GameSession, ADamagedSettingsFileLeavesEveryDefault) {
    // The text breaks off after a readable value. That value is dropped too, so showSeconds is 3
    // below and not 5.
    SessionFolders folders("{\"ads\": {\"showSeconds\": 5,");
    GameSession session(folders.settings());
    EXPECT_TRUE(session.engine().log().contains("are not a JSON object: defaults are used"));
    EXPECT_DOUBLE_EQ(session.ads().settings().showSeconds, 3);
}

// 65,000 nested lists once ran the game out of stack when the value was copied or printed.
TEST(GameSession, ASettingNestedTooDeepIsReportedAndTheRestIsUsed) {
    const std::string deep = std::string(65000, '[') + std::string(65000, ']');
    // Exactly at the limit, to show that 64 levels are still allowed.
    const std::string justDeepEnough = std::string(64, '[') + std::string(64, ']');
    {
        SessionFolders folders(R"({"ads": {"showSeconds": 5}})");
        // An override that is too deep costs only its own setting; the other overrides and the
        // file still count.
        GameSession session(folders.settings(
            {"ads.failing=" + deep, "ads.loadSeconds=2", "ads.seed=" + justDeepEnough}));
        const bl::Log& log = session.engine().log();
        EXPECT_TRUE(log.contains("The setting 'ads.failing' nests deeper than 64 levels."));
        // The seed gets past the depth check and is refused only for its type.
        EXPECT_TRUE(log.contains("settings \"ads.seed\": not a whole number"))
            << "64 levels are read as any value";
        EXPECT_TRUE(session.ads().settings().failing.empty());
        EXPECT_DOUBLE_EQ(session.ads().settings().loadSeconds, 2);
        EXPECT_DOUBLE_EQ(session.ads().settings().showSeconds, 5);
    }
    {
        // In the file the same nesting costs everything: showSeconds goes back to 3 although its
        // own value is fine.
        SessionFolders folders(R"({"ads": {"showSeconds": 5, "failing": )" + deep + "}}");
        GameSession session(folders.settings());
        EXPECT_TRUE(
            session.engine().log().contains("nest deeper than 64 levels: defaults are used"));
        EXPECT_DOUBLE_EQ(session.ads().settings().showSeconds, 3);
    }
}

TEST(GameSession, AnalyticsEventsGoBesideTheSave) {
    SessionFolders folders("{}");
    GameSession session(folders.settings());
    bl::AnalyticsService* analytics = bl::AnalyticsService::of(session.engine());
    ASSERT_NE(analytics, nullptr);
    ASSERT_TRUE(analytics->start());
    analytics->logEvent("LevelNo1");
    // Checked while the session is still alive, so the file has to exist before shutdown.
    EXPECT_TRUE(fs::exists(folders.saves / "events.jsonl"));
}

// A run without a player (or a scripted one) is a test: it leaves the internet lock out unless
// the command line asks for it, whatever the settings file says; a player's run keeps the
// file's choice, and --no-internet-lock turns it off.
TEST(GameSession, TheInternetLockIsLeftOutOfTestRunsUnlessTheCommandLineAsksForIt) {
    SessionFolders folders(R"({"internetLock": {"enabled": true, "timeoutSeconds": 2,
                                                "urls": ["https://127.0.0.1:1/"]}})");
    // byDefault is what the kind of run chooses, and enabled is the result expected once the file
    // and the overrides have been applied.
    struct Case {
        const char* name;
        bool byDefault;
        std::vector<std::string> overrides;
        bool enabled;
    };
    const Case cases[] = {
        {"headless", false, {}, false},
        {"headless, asked for", false, {"internetLock.enabled=true"}, true},
        {"a player", true, {}, true},
        {"a player with --no-internet-lock", true, {"internetLock.enabled=false"}, false},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so one case's default and overrides do not carry over to the
        // next.
        SessionSettings s = folders.settings(c.overrides);
        s.internetLockByDefault = c.byDefault;
        GameSession session(s);
        const auto* checks = session.engine().system<bl::InternetCheckSettings>();
        ASSERT_NE(checks, nullptr) << c.name;
        EXPECT_EQ(checks->values().enabled, c.enabled) << c.name;
        // Only the on/off choice depends on the kind of run; the timeout and the addresses come
        // from the file even when the lock is off.
        EXPECT_EQ(checks->values().timeoutSeconds, 2) << c.name;
        EXPECT_EQ(checks->values().urls, std::vector<std::string>{"https://127.0.0.1:1/"})
            << c.name;
    }
    // A single plain http address is enough to have the list refused.
    GameSession refused(folders.settings({"internetLock.urls=[\"http://plain.example/\"]"}));
    EXPECT_TRUE(refused.engine().log().contains(
        "settings \"internetLock.urls\": not a list of https addresses"));
}

}  // namespace
}  // namespace busline
