/*
 * Checks that analytics events end up as whole JSON lines in a file, and what happens when that
 * file can't take them. A test registers the service with a dependency status and a path, adds the
 * script, which logs Game_Started during its first half second, then logs more events and reads
 * the file back. The service has to be registered before the script is added, because the script
 * asks it for its dependencies. The later tests make writes fail partway and compare three views
 * of the same events: the file, the recent events in memory and the count still unwritten.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/analytics/JsonLinesAnalytics.h"
#include "services/AnalyticsScript.h"
#include "services/ServiceWorld.h"

namespace busline {
namespace {

namespace fs = std::filesystem;
using Status = bl::AnalyticsService::Status;

// Each test gets its own engine and its own temporary folder, so no event file carries over from
// one test to the next.
class AnalyticsTest : public ::testing::Test, public testing::ServiceWorld {
protected:
    AnalyticsTest() {
        std::string pattern = (fs::temp_directory_path() / "busline-events-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer; the path
        // copies the result before the pattern goes out of scope.
        folder = mkdtemp(pattern.data());
    }
    ~AnalyticsTest() override {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        // The engine in the base class is still alive here, as bases are destroyed after this
        // body.
        fs::remove_all(folder, ec);
    }
    bl::JsonLinesAnalytics& service(Status dependencies, const fs::path& file) {
        bl::JsonLinesAnalytics::Settings s;
        s.dependencies = dependencies;
        // The system is registered under the interface the script looks up, while tests need the
        // concrete class for events() and unwritten(). The downcast holds because the object is
        // created in this very call.
        return static_cast<bl::JsonLinesAnalytics&>(engine.addSystem<bl::AnalyticsService>(
            std::make_unique<bl::JsonLinesAnalytics>(engine, s, file)));
    }
    AnalyticsScript& script() {
        auto* a = engine.activeScene().create("Analytics")->add<AnalyticsScript>();
        // Tests measure the file or count events right after this call, so Game_Started has to be
        // dealt with by then.
        run(0.5);
        return *a;
    }
    std::vector<nlohmann::json> lines() {
        std::vector<nlohmann::json> out;
        // A missing file gives an empty list, since the first getline fails. A broken line makes
        // parse throw, which fails the test.
        std::ifstream in(file());
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    fs::path file() const { return folder / bl::JsonLinesAnalytics::kFileName; }
    // A file size limit stands in for a full disk while what runs: a write past `size` gets
    // 10 bytes in.
    static void withFullDisk(std::uintmax_t size, const std::function<void()>& what) {
        rlimit before{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write fails with an error code that the service can handle.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before;
        // Only the soft limit is lowered, so it can be raised again afterwards. With a file of 80
        // bytes the limit is 90: a 70-byte line gets 10 bytes in and the rest is refused.
        limited.rlim_cur = size + 10;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        what();
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
    }
    fs::path folder;
};

TEST_F(AnalyticsTest, EventsLandAsJsonLinesBesideTheSaveAndOutliveTheirScene) {
    service(Status::Available, file());
    script();
    EXPECT_TRUE(engine.log().contains("Dependicies Found"));
    ASSERT_TRUE(loader.load("Next"));
    run(kFrame);
    ASSERT_TRUE(AnalyticsScript::instance);
    AnalyticsScript::instance->EventCall("City Mode Level No.3");

    auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["name"], "Game_Started");
    EXPECT_EQ(written[1]["name"], "City Mode Level No.3") << "names go out exactly as built";
    for (const auto& line : written) {
        EXPECT_TRUE(line["parameters"].is_object());
        EXPECT_TRUE(line["time"].is_string());
        // A time such as 2026-12-23T21:15:37Z has 20 characters: 10 for the date, 8 for the time,
        // plus T and Z.
        EXPECT_EQ(line["time"].get<std::string>().size(), 20u) << line["time"];
    }
}

TEST_F(AnalyticsTest, MissingDependenciesAreReportedAndLaterEventsFailQuietly) {
    service(Status::UnavailableMissing, file());
    AnalyticsScript& a = script();
    EXPECT_TRUE(
        engine.log().contains("Could not resolve all analytics dependencies: "
                              "UnavailableMissing"));
    a.EventCall("LevelNo1");
    EXPECT_FALSE(fs::exists(file())) << "no Game_Started, and nothing after it";
    EXPECT_TRUE(engine.log().contains("LevelNo1")) << "the refusal is printed, not thrown";
}

TEST_F(AnalyticsTest, AnUnwritableFileKeepsTheEventsInMemoryAndSaysSoOnce) {
    // A path below a regular file can't be created whatever the user's permissions, so this fails
    // even for root.
    std::ofstream(folder / "blocker") << "a file where the folder should be";
    bl::JsonLinesAnalytics& s = service(Status::Available, folder / "blocker" / "events.jsonl");
    AnalyticsScript& a = script();
    a.EventCall("LevelNo2");
    // Game_Started and LevelNo2 are both refused, yet the message below appears once, not once per
    // event.
    EXPECT_EQ(s.events().size(), 2u);
    EXPECT_EQ(engine.log().count("events are kept in memory only"), 1u);
}

// A broken last line left by an earlier run (a crash, a full disk) is cut off before the next
// event, never joined to it.
TEST_F(AnalyticsTest, ABrokenLastLineFromAnEarlierRunIsCutOff) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // service opens the file. The second line stops inside a string and has no newline.
    std::ofstream(file()) << R"({"time":"2026-12-23T21:15:37Z","name":"LevelNo1","parameters":{}})"
                          << "\n"
                          << R"({"time":"2026-12-23T21:16)";
    service(Status::Available, file());
    script();
    auto written = lines();  // every line parses
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["name"], "LevelNo1");
    EXPECT_EQ(written[1]["name"], "Game_Started");
}

// The disk takes only part of a line: the part is taken back, the file holds whole lines, and
// the events stay in memory.
TEST_F(AnalyticsTest, ALineTheDiskTookOnlyPartOfIsTakenBack) {
    bl::JsonLinesAnalytics& s = service(Status::Available, file());
    AnalyticsScript& a = script();
    // Taken after Game_Started was written, so an equal size later proves that the 10 bytes let
    // through were removed again.
    const auto whole = fs::file_size(file());
    withFullDisk(whole, [&] { a.EventCall("LevelNo2"); });

    EXPECT_EQ(fs::file_size(file()), whole);
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(s.events().size(), 2u);
    EXPECT_EQ(engine.log().count("events are kept in memory only"), 1u);
}

// A full disk refuses a long run of events: memory holds only the latest of them, and once the
// disk takes writes again the waiting ones are written, in order, at the next try.
TEST_F(AnalyticsTest, RefusedEventsWaitInBoundedMemoryAndAreWrittenLaterInOrder) {
    using A = bl::JsonLinesAnalytics;
    A& s = service(Status::Available, file());
    script();
    const auto whole = fs::file_size(file());
    // Five more than memory can hold, so E0 to E4 are dropped and E5 becomes the oldest one
    // waiting.
    const size_t logged = A::kMaxUnwritten + 5;
    withFullDisk(whole, [&] {
        for (size_t i = 0; i < logged; ++i)
            s.logEvent("E" + std::to_string(i), nlohmann::json::object());
    });

    EXPECT_EQ(fs::file_size(file()), whole);
    EXPECT_EQ(s.unwritten(), A::kMaxUnwritten);
    ASSERT_EQ(s.events().size(), A::kRecentEvents);
    EXPECT_EQ(s.events().back()["name"], "E" + std::to_string(logged - 1));
    EXPECT_EQ(engine.log().count("events are kept in memory only"), 1u);

    // One second is short of the retry interval; the next run carries the clock past it.
    run(1);
    EXPECT_EQ(s.unwritten(), A::kMaxUnwritten) << "tried again only after a while";
    run(A::kRetrySeconds);
    EXPECT_EQ(s.unwritten(), 0u);
    auto written = lines();
    ASSERT_EQ(written.size(), 1 + A::kMaxUnwritten);
    EXPECT_EQ(written[0]["name"], "Game_Started");
    EXPECT_EQ(written[1]["name"], "E5") << "the oldest waiting ones made room";
    EXPECT_EQ(written.back()["name"], "E" + std::to_string(logged - 1));
    EXPECT_TRUE(engine.log().contains("takes events again; 5 were lost meanwhile"));

    // No frame runs between this call and reading the file, so the line must be written inside
    // logEvent itself.
    s.logEvent("After", nlohmann::json::object());
    EXPECT_EQ(lines().back()["name"], "After") << "written through again at once";
}

}  // namespace
}  // namespace busline
