/*
 * Tests how one script line is cut into words, with one table of lines that split and one of lines
 * that do not. A good line gives tokens, each marked as quoted or not, and a comment; a broken one
 * gives an error and no tokens.
 */
#include <gtest/gtest.h>

#include "app/headless/ScriptLine.h"

namespace busline {
namespace {

TEST(ScriptLineTest, SplitsWordsQuotesBracketsAndComments) {
    // A # starts a comment only where a word could start, so tag:Bus#2 and the quoted Line #4 keep
    // theirs. Brackets hold a word together with its spaces and inner quotes. In quoted text a
    // backslash escapes a quote or another backslash, while \n stays two characters.
    struct Case {
        const char* line;
        std::vector<std::pair<std::string, bool>> tokens;  // text, quoted
        const char* comment;
    } cases[] = {
        {"click /Canvas/Go", {{"click", false}, {"/Canvas/Go", false}}, ""},
        {" \tframes\t2 \r", {{"frames", false}, {"2", false}}, ""},
        {R"(expect text /A "Hello  world")",
         {{"expect", false}, {"text", false}, {"/A", false}, {"Hello  world", true}},
         ""},
        {R"(set X "say \"hi\"")", {{"set", false}, {"X", false}, {R"(say "hi")", true}}, ""},
        {R"(set X "C:\\bus\n")", {{"set", false}, {"X", false}, {R"(C:\bus\n)", true}}, ""},
        {R"(set X "")", {{"set", false}, {"X", false}, {"", true}}, ""},
        {"set X [1, 2, 3]", {{"set", false}, {"X", false}, {"[1, 2, 3]", false}}, ""},
        {R"(set X {"a": "b ] c", "d": [1]})",
         {{"set", false}, {"X", false}, {R"({"a": "b ] c", "d": [1]})", false}},
         ""},
        {R"(call @Depot Rename "Line #4" # renames it)",
         {{"call", false}, {"@Depot", false}, {"Rename", false}, {"Line #4", true}},
         "renames it"},
        {"get tag:Bus#2#Bus.speed#x", {{"get", false}, {"tag:Bus#2#Bus.speed#x", false}}, ""},
        {"#   only a comment  ", {}, "only a comment"},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        ScriptLine split = ScriptLine::split(c.line);
        EXPECT_EQ(split.error, "") << c.line;
        std::vector<std::pair<std::string, bool>> tokens;
        for (const Token& t : split.tokens)
            tokens.emplace_back(t.text, t.quoted);
        EXPECT_EQ(tokens, c.tokens) << c.line;
        EXPECT_EQ(split.comment, c.comment) << c.line;
    }
}

TEST(ScriptLineTest, BrokenLinesSayWhereTheyBreakAndHaveNoWords) {
    // Columns count from 1: in the last row the quotes sit at 7 and 9, so 10 is the b after them.
    // An escaped quote, or a bracket inside a string, closes nothing. In [1, [2] the inner bracket
    // is closed, so the outer one is reported.
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {R"(expect text /A "open)", "the quoted text opened at column 16 is never closed"},
        {R"(expect text /A "a\")", "is never closed"},
        {"set X [1, [2]", "the '[' at column 7 is never closed"},
        {R"(set X {"a": "}")", "the '{' at column 7 is never closed"},
        {R"(set X "a"b)", "a closing quote must be followed by a space (column 10)"},
    };
    for (const auto& c : cases) {
        const ScriptLine split = ScriptLine::split(c.line);
        EXPECT_NE(split.error.find(c.error), std::string::npos) << c.line << ": " << split.error;
        EXPECT_TRUE(split.tokens.empty()) << c.line;  // no part of a broken line runs
    }
}

}  // namespace
}  // namespace busline
