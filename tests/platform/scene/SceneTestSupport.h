/*
 * Gives scene loader tests two components and a nested record to load, a throwaway content folder,
 * and a fixture that joins them to a real engine. The components append their hook calls to the
 * shared journal, so a test can compare the order in which hooks ran. Before each test body the
 * fixture empties the journal, registers the classes, and requires the build list to be read
 * without leaving a line in the engine's log.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneLoader.h"

namespace bl::scenetest {

namespace fs = std::filesystem;

// Every hook the test components see, as "Object.Class.hook".
inline std::vector<std::string> journal;

struct Waypoint {
    static constexpr const char* recordName = "Waypoint";
    ObjectHandle marker;
    float wait = 0;
    // An empty string means the value was taken. A message means it was refused, and wait then
    // keeps its old value; zero is accepted.
    std::string setWait(float seconds) {
        if (seconds < 0) return "a waypoint cannot wait a negative time";
        wait = seconds;
        return {};
    }
    static void describe(Table<Waypoint>& t) {
        t.field("marker", &Waypoint::marker).field("wait", &Waypoint::wait, &Waypoint::setWait);
    }
};

// One field of every kind a scene file sets.
class BusStop : public Component {
public:
    int number = 0;
    float wait = 0;
    std::string label;
    ObjectHandle sign;
    Handle<BusStop> next;
    std::vector<Waypoint> route;
    // What number held when onCreate ran. The -1 start tells a hook that never ran from one that
    // ran while number was still 0.
    int numberWhenCreated = -1;

    std::string setWait(float seconds) {
        if (seconds < 0) return "a stop cannot wait a negative time";
        wait = seconds;
        return {};
    }

    void onCreate() override {
        numberWhenCreated = number;
        journal.push_back(object().name() + ".BusStop.create");
    }
    void onFirstFrame() override { journal.push_back(object().name() + ".BusStop.first"); }

    static void describe(Table<BusStop>& t) {
        t.field("number", &BusStop::number)
            .field("wait", &BusStop::wait, &BusStop::setWait)
            .field("label", &BusStop::label)
            .field("sign", &BusStop::sign)
            .field("next", &BusStop::next)
            .field("route", &BusStop::route);
    }
};

class Sign : public Component {
public:
    std::string text;
    void onCreate() override { journal.push_back(object().name() + ".Sign.create"); }
    void onFirstFrame() override { journal.push_back(object().name() + ".Sign.first"); }
    static void describe(Table<Sign>& t) { t.field("text", &Sign::text); }
};

inline void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A private copy of tests/fixtures/scenes as the content folder, with what the repository does
// not hold: a file beside the content folder, and a symbolic link inside it that leads there.
class TestContent {
public:
    static const fs::path& root() {
        // Built on the first call and shared by the tests of this process, so a test that changes
        // the content changes it for those that follow. The folder is removed at process exit.
        static const TestContent content;
        return content.m_content;
    }

    ~TestContent() {
        std::error_code ec;
        fs::remove_all(m_top, ec);
    }

private:
    TestContent() {
        // mkdtemp overwrites the trailing X characters in place, so it needs a writable string.
        std::string pattern = (fs::temp_directory_path() / "busline-scenes-XXXXXX").string();
        m_top = mkdtemp(pattern.data());
        m_content = m_top / "content";
        // The source path is relative, so the tests must be started from the repository root.
        fs::copy("tests/fixtures/scenes", m_content, fs::copy_options::recursive);
        writeFile(m_top / "secret.json", R"({ "objects": [ { "name": "Secret" } ] })");
        fs::create_symlink(m_top / "secret.json", m_content / "resources" / "Outside.json");
    }

    fs::path m_top;
    fs::path m_content;
};

inline void addTestClasses(Registry& registry) {
    registry.add<BusStop>("BusStop");
    registry.add<Sign>("Sign");
}

inline std::vector<std::string> linesAt(const Log& log, LogLevel level) {
    std::vector<std::string> out;
    for (const auto& line : log.lines()) {
        if (line.level == level) out.push_back(line.text);
    }
    return out;
}

// An engine with the test classes and a loader on the test content, the build list read.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        addTestClasses(registry);
        ASSERT_TRUE(loader.readBuildList());
        ASSERT_TRUE(engine.log().lines().empty());
    }

    // Loads a scene and lets its first frames run.
    void start(std::string_view scene) {
        // A failed ASSERT here only leaves start(); the calling test goes on unless it checks for
        // the failure itself.
        ASSERT_TRUE(loader.load(scene));
        engine.runFrame(0);
        engine.runFrame(0);
        ASSERT_EQ(engine.activeScene().name(), scene);
    }

    std::vector<std::string> errors() { return linesAt(engine.log(), LogLevel::Error); }
    std::vector<std::string> warnings() { return linesAt(engine.log(), LogLevel::Warning); }

    Engine engine;
    // Members are initialized in declaration order: engine must come before registry, and both
    // before loader, whose constructor takes them.
    Registry& registry = engine.addSystem(std::make_unique<Registry>());
    SceneLoader& loader =
        engine.addSystem(std::make_unique<SceneLoader>(engine, registry, TestContent::root()));
};

}  // namespace bl::scenetest
