/*
 * Checks the load command against real files. Each test writes a build list and scene files to a
 * temporary folder, gives that folder to a SceneLoader and works it through the console. The
 * Counter in the Yard scene shows how many frames a loaded scene has run. One test covers a good
 * load and a reload, the other the loads that fail and must leave Yard active.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless/ScenarioConsole.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneLoader.h"

namespace busline {
namespace {

namespace fs = std::filesystem;

// Counts its first frames and frames, and the game time it first ran at.
class Counter : public bl::Component {
public:
    int firstFrames = 0;
    int frames = 0;

    void onFirstFrame() override { ++firstFrames; }
    void onFrame() override { ++frames; }

    static void describe(bl::Table<Counter>& t) {
        t.field("firstFrames", &Counter::firstFrames).field("frames", &Counter::frames);
    }
};

// A content folder of its own: Yard (0) holds a Counter, Garage (1) has no file yet, Broken (2)
// is not JSON.
class SceneLoadTest : public ::testing::Test {
protected:
    // The files must exist before readBuildList runs. The loader joins the engine after the
    // console member was built, so the console can find it no earlier than when a command runs.
    SceneLoadTest() {
        write("build.json", R"({"scenes": [
            {"index": 0, "name": "Yard", "file": "scenes/yard.json"},
            {"index": 1, "name": "Garage", "file": null},
            {"index": 2, "name": "Broken", "file": "scenes/broken.json"}]})");
        write("scenes/yard.json",
              R"({"objects": [{"name": "Counter", "components": [{"type": "Counter"}]}]})");
        write("scenes/broken.json", R"({"objects": [)");
        registry.add<Counter>("Counter");
        engine.addSystem(std::make_unique<bl::SceneLoader>(engine, registry, root)).readBuildList();
    }
    ~SceneLoadTest() override {
        // With an error code, a file system error during clean-up does not throw out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((root / name).parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the loader reads the file.
        std::ofstream(root / name) << text;
    }
    // Looked up anew on each call, because a load replaces the scene and a kept pointer would
    // refer to the old one.
    Counter* counter() {
        bl::Object* o = engine.activeScene().find("/Counter");
        return o ? o->get<Counter>() : nullptr;
    }

    // The test's name is in the path, so the two tests do not share a folder.
    fs::path root =
        fs::temp_directory_path() /
        ("busline-load-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    bl::Engine engine;
    bl::Registry& registry = engine.addSystem(std::make_unique<bl::Registry>());
    std::ostringstream out;
    // Declared last because it is built from the engine, registry and out above.
    ScenarioConsole console{engine, registry, out};
};

TEST_F(SceneLoadTest, TheLoadedSceneHasRunItsFirstFramesWhenTheNextLineRuns) {
    bl::Json r = console.execute("load Yard");
    ASSERT_EQ(r["ok"], true) << r.dump();
    EXPECT_EQ(r["scene"], "Yard");
    EXPECT_EQ(r["index"], 0);
    ASSERT_TRUE(counter());
    EXPECT_EQ(counter()->firstFrames, 1);
    EXPECT_EQ(counter()->frames, 1);
    EXPECT_EQ(engine.clock().gameTime, 0) << "loading takes no game time";
    EXPECT_EQ(engine.clock().realTime, 0);
    EXPECT_EQ(console.execute("expect scene 0")["ok"], true);

    EXPECT_EQ(console.execute("load 0")["ok"], true) << "a reload gives a fresh scene";
    EXPECT_EQ(counter()->firstFrames, 1);
    // A Counter carried over from the first load would have reached 2 by now.
    EXPECT_EQ(counter()->frames, 1);
}

TEST_F(SceneLoadTest, ScenesThatCannotLoadLeaveTheRunningOneInPlace) {
    ASSERT_EQ(console.execute("load Yard")["ok"], true);
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"load Garage", "the scene Garage (build index 1) has no file yet"},
        {"load 9", "no scene with build index 9 in the build list"},
        {"load Nowhere", "no scene named 'Nowhere' in the build list"},
        {"load Broken", "the scene Broken (build index 2) could not be loaded: "},
    };
    // Broken gets furthest: its file exists and only the parsing fails, so Yard must not be given
    // up before the new scene has been read.
    for (const auto& c : cases) {
        bl::Json r = console.execute(c.line);
        EXPECT_EQ(r["ok"], false) << c.line;
        EXPECT_NE(r.value("error", "").find(c.error), std::string::npos) << r.dump();
        EXPECT_EQ(engine.activeScene().name(), "Yard") << c.line;
    }
}

}  // namespace
}  // namespace busline
