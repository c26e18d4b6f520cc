/*
 * Runs HeadlessRunner inside the test process and checks its exit code, the JSON lines on its
 * output stream and the sentences on its error stream. The base fixture writes a script to a
 * temporary file and runs it on an in-memory save; the edge fixture adds a temporary folder for
 * saves on disk. Both streams belong to the fixture and keep growing, so a test with several runs
 * has to search them or clear them in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless/HeadlessRunner.h"
#include "platform/store/FailingFiles.h"
#include "platform/store/SqliteKeyStore.h"

namespace busline {
namespace {

namespace fs = std::filesystem;

// Sets the content folder alone and leaves the rest at its defaults. The path is a macro that the
// build has to define.
Options onContent() {
    Options options;
    options.content = BUSLINE_CONTENT_DIR;
    return options;
}

// Runs the game on the real content, as the executable does, with a script written for the test.
class HeadlessRunnerTest : public ::testing::Test {
protected:
    ~HeadlessRunnerTest() override {
        std::error_code ignored;
        fs::remove(script, ignored);
    }
    // Takes the options by value and overwrites headless, save and script, so a test can choose
    // only the others, such as the scene or the frame time. The temporary stream closes at the end
    // of its line, so the script is complete before the runner opens it.
    int run(const std::string& text, Options options = onContent()) {
        std::ofstream(script) << text;
        options.headless = true;
        options.save = ":memory:";
        options.script = script;
        return HeadlessRunner(options, out, err).run();
    }

    // Carries the test's name so that tests running at the same time in separate processes do not
    // overwrite each other's script.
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
    Options options = onContent();
    options.frameTime = 0.25;
    options.scene = SceneRef::parse("Startup");
    EXPECT_EQ(run("frames 2\nexpect value /Canvas/Title#Text.fontSize 120\n", options), 0)
        << err.str();
    // Two frames of 0.25 seconds make 0.5 seconds of real time.
    EXPECT_NE(out.str().find("\"realTime\":0.5"), std::string::npos) << out.str();
}

TEST_F(HeadlessRunnerTest, AGameThatCannotStartExitsOne) {
    Options options = onContent();
    options.scene = SceneRef::byIndex(99);
    EXPECT_EQ(run("dump\n", options), 1);
    EXPECT_NE(err.str().find("the game cannot start: no scene with build index 99 in the build"),
              std::string::npos)
        << err.str();

    // Builds the runner by hand because run() would replace the script path with its own file. The
    // error stream still holds the first message, hence the search.
    Options missing = onContent();
    missing.headless = true;
    missing.save = ":memory:";
    missing.script = "no/such/script.scn";
    EXPECT_EQ(HeadlessRunner(missing, out, err).run(), 1);
    EXPECT_NE(err.str().find("cannot read the script no/such/script.scn"), std::string::npos);
}

TEST_F(HeadlessRunnerTest, WithoutAScriptAFixedRunOfFramesIsReported) {
    Options options = onContent();
    options.headless = true;
    options.save = ":memory:";
    EXPECT_EQ(HeadlessRunner(options, out, err).run(), 0) << err.str();
    // The count is taken from the runner's constant, so changing that number does not break the
    // test.
    EXPECT_NE(out.str().find("\"frames\":" + std::to_string(HeadlessRunner::kFramesWithoutScript)),
              std::string::npos)
        << out.str();
}

TEST_F(HeadlessRunnerTest, TheDemoPlaysToItsEndWithItsCommentsShown) {
    EXPECT_EQ(HeadlessRunner(onContent(), out, err).runDemo(), 0) << out.str() << err.str();
    // Searching backwards from position 0 can match only at the very start, so 0 means the output
    // begins with a comment.
    EXPECT_EQ(out.str().rfind("# ", 0), 0u) << "the demo opens with a comment";
    EXPECT_EQ(out.str().find("\"ok\":false"), std::string::npos);
}

// A run that cannot do what was asked ends with one sentence and exit code 1.
class HeadlessRunnerEdgeTest : public HeadlessRunnerTest {
protected:
    // ASSERT macros return from the function and so cannot be used in a constructor. The folder is
    // copied only after mkdtemp has written the real name into the pattern.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "busline-edge-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    // Runs after the test body has ended, so a store opened there is already closed when the
    // folder is removed.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Like run(), but with a save on disk, so that opening it or writing to it can fail.
    int runOn(const fs::path& save, const std::string& text) {
        std::ofstream(script) << text;
        Options options = onContent();
        options.headless = true;
        options.save = save.string();
        options.script = script;
        return HeadlessRunner(options, out, err).run();
    }
    // The last line on the error stream.
    std::string lastError() const {
        // The final newline goes first, or the search would stop at it and return nothing. With a
        // single line rfind gives npos, and adding 1 wraps to 0, which returns the whole text.
        std::string text = err.str();
        if (text.ends_with('\n')) text.pop_back();
        return text.substr(text.rfind('\n') + 1);
    }

    fs::path folder;
};

TEST_F(HeadlessRunnerEdgeTest, ScriptThatIsAFolderIsRefused) {
    Options options = onContent();
    options.headless = true;
    options.save = ":memory:";
    options.script = folder;
    EXPECT_EQ(HeadlessRunner(options, out, err).run(), 1);
    // Compares the whole stream, so a second sentence would fail the test as well.
    EXPECT_EQ(err.str(), "busline: cannot read the script " + folder.string() +
                             ": it is a folder, not a script file\n");
    EXPECT_EQ(out.str(), "");
}

TEST_F(HeadlessRunnerEdgeTest, SaveTheGameMustNotStartOnStopsIt) {
    struct Case {
        const char* what;
        fs::path save;
        const char* says;
    };
    fs::create_directory(folder / "a-folder.db");
    // Has to stay open until the cases have run: once it is closed, the save is no longer in use
    // and the second case loses its reason to fail.
    auto held = bl::SqliteKeyStore::open(folder / "held.db");
    ASSERT_EQ(held.problem, "");
    const std::vector<Case> cases = {
        {"a folder", folder / "a-folder.db", "is a folder, not a save file"},
        {"held by another copy", folder / "held.db", "in use by another copy of the game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the error stream for each case. The output stream is left alone, since no case
        // may write a key line to it.
        err.str("");
        EXPECT_EQ(runOn(c.save, "key set int TotalCash 5\n"), 1);
        EXPECT_THAT(lastError(), ::testing::StartsWith("busline: the game cannot start: "));
        EXPECT_THAT(lastError(), ::testing::HasSubstr(c.says));
        EXPECT_EQ(out.str().find("key"), std::string::npos) << "nothing of the script ran";
    }
    // The refused folder is still a folder and was not replaced by a save file.
    EXPECT_TRUE(fs::is_directory(folder / "a-folder.db"));
}

TEST_F(HeadlessRunnerEdgeTest, RefusedWriteFailsItsLineAndTheRun) {
    bl::test::FailingFiles files;
    // Set before the run, so the very first key write meets the full disk.
    files.setDiskFull(true);

    EXPECT_EQ(runOn(folder / "save.db", "key set int TotalCash 5\nkey get TotalCash\n"), 1);

    // The failure shows twice: the script line reports it with its reason, and the run ends with a
    // sentence about the lost progress.
    EXPECT_THAT(out.str(), ::testing::HasSubstr("\"command\":\"key\",\"ok\":false"));
    EXPECT_THAT(out.str(), ::testing::HasSubstr("the disk is full"));
    EXPECT_THAT(lastError(),
                ::testing::StartsWith("busline: progress of this run could not be saved."));
}

}  // namespace
}  // namespace busline
