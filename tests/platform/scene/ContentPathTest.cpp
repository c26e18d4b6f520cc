/*
 * Builds temporary folders, all but one lacking something, and checks that ContentPath::find takes
 * the first usable candidate or, if there is none, explains what is wrong with every folder it
 * tried.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/ContentPath.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// Folders that hold a build list or fail to in the ways a player's machine can.
class ContentFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the XXXXXX, so it needs a mutable string, and root
        // can be taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "busline-content-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        for (auto [name, text] : {std::pair{"good", R"({"scenes":[{"index":0,"name":"A"}]})"},
                                  {"empty", R"({"scenes":[]})"},
                                  {"broken", "{\"scenes\":"}}) {
            fs::create_directory(root / name);
            std::ofstream(root / name / "build.json") << text;
        }
        fs::create_directory(root / "bare");
    }
    void TearDown() override {
        // With an error_code, remove_all reports a file system failure there instead of throwing
        // out of TearDown.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

TEST_F(ContentFolders, TheFirstFolderWithScenesIsTaken) {
    std::string error;
    // The good folder is given with a trailing dot to show that the result is normalised, to good/
    // with its slash. The two candidates passed over before it must leave no text in error.
    auto found = ContentPath::find({root / "missing", root / "bare", root / "good" / "."}, error);
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(*found, (root / "good/").lexically_normal());
    EXPECT_EQ(error, "");
}

TEST_F(ContentFolders, NoneGoodNamesEachFolderAndWhatItLacks) {
    std::string error;
    EXPECT_FALSE(ContentPath::find(
        {root / "missing", root / "bare", root / "broken", root / "empty"}, error));
    EXPECT_EQ(error, "no content folder holds a build list with scenes; looked in:\n  " +
                         (root / "missing").string() + " (no such folder)\n  " +
                         (root / "bare").string() + " (no build.json)\n  " +
                         (root / "broken").string() + " (build.json is not JSON)\n  " +
                         (root / "empty").string() + " (build.json lists no scenes)");
}

}  // namespace
}  // namespace bl
