/*
 * Runs a table of texts through the nesting count, where only the deepest level matters: brackets
 * inside quotes add nothing, and 65000 unclosed ones still count in full.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/core/SettingsReader.h"

namespace bl {
namespace {

TEST(SettingsReader, NestingCountsListsAndObjectsButNotBracketsInText) {
    const std::pair<std::string, int> cases[] = {
        {"5", 0},
        {"[]", 1},
        {R"({"a": [1, {"b": 2}], "c": []})", 3},
        {R"("[[[{")", 0},
        {R"(["a \"[[\" b", "\\", [2]])", 2},
        {std::string(65000, '['), 65000},
    };
    for (const auto& [text, depth] : cases)
        EXPECT_EQ(SettingsReader::nesting(text), depth) << text.substr(0, 40);
}

}  // namespace
}  // namespace bl
