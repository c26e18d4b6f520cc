#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless/HeadlessRunner.h"

namespace busline {
namespace {

namespace fs = std::filesystem;

// Runs the game on the real content, as the executable does, with a script written for the test.
class HeadlessRunnerTest : public ::testing::Test {
protected:
    ~HeadlessRunnerTest() override {
        std::error_code ignored;
        fs::remove(script, ignored);
    }
    int run(const std::string& text, Options options = {}) {
        std::ofstream(script) << text;
        options.headless = true;
        options.save = ":memory:";
        options.script = script;
        return HeadlessRunner(options, out, err).run();
    }

    fs::path script =
        fs::temp_directory_path() /
        ("busline-runner-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".scn");
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(HeadlessRunnerTest, AFinishedScriptExitsZero) {
    EXPECT_EQ(run("expect scene Startup\nexpect text /Canvas/Title Busline\nadvance 1\n"), 0)
        << err.str();
    EXPECT_NE(out.str().find("\"command\":\"advance\",\"ok\":true"), std::string::npos);
}

TEST_F(HeadlessRunnerTest, AFailingLineExitsOneNamingFileLineAndReason) {
    EXPECT_EQ(run("# the title\nexpect text /Canvas/Title Garage\nadvance 1\n"), 1);
    EXPECT_NE(err.str().find(script.string() +
                             ":2: expect text /Canvas/Title Garage\n"
                             "    the text of /Canvas/Title is \"Busline\", expected \"Garage\""),
              std::string::npos)
        << err.str();
    EXPECT_EQ(out.str().find("advance"), std::string::npos) << "nothing after the failure ran";
}

TEST_F(HeadlessRunnerTest, TheStartSceneAndFrameTimeComeFromTheOptions) {
    Options options;
    options.frameTime = 0.25;
    options.scene = SceneRef::parse("Startup");
    EXPECT_EQ(run("frames 2\nexpect value /Canvas/Title#Text.fontSize 120\n", options), 0)
        << err.str();
    EXPECT_NE(out.str().find("\"realTime\":0.5"), std::string::npos) << out.str();
}

TEST_F(HeadlessRunnerTest, AGameThatCannotStartExitsOne) {
    Options options;
    options.scene = SceneRef::byIndex(99);
    EXPECT_EQ(run("dump\n", options), 1);
    EXPECT_NE(err.str().find("the game cannot start: no scene with build index 99 in the build"),
              std::string::npos)
        << err.str();

    Options missing;
    missing.headless = true;
    missing.save = ":memory:";
    missing.script = "no/such/script.scn";
    EXPECT_EQ(HeadlessRunner(missing, out, err).run(), 1);
    EXPECT_NE(err.str().find("cannot read the script no/such/script.scn"), std::string::npos);
}

TEST_F(HeadlessRunnerTest, WithoutAScriptAFixedRunOfFramesIsReported) {
    Options options;
    options.headless = true;
    options.save = ":memory:";
    EXPECT_EQ(HeadlessRunner(options, out, err).run(), 0) << err.str();
    EXPECT_NE(out.str().find("\"frames\":" + std::to_string(HeadlessRunner::kFramesWithoutScript)),
              std::string::npos)
        << out.str();
}

TEST_F(HeadlessRunnerTest, TheDemoPlaysToItsEndWithItsCommentsShown) {
    EXPECT_EQ(HeadlessRunner(Options{}, out, err).runDemo(), 0) << out.str() << err.str();
    EXPECT_EQ(out.str().rfind("# ", 0), 0u) << "the demo opens with a comment";
    EXPECT_EQ(out.str().find("\"ok\":false"), std::string::npos);
}

}  // namespace
}  // namespace busline
