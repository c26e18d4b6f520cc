#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace busline {

// One word of a script line. Quoted words are always text; bare words may be JSON values.
struct Token {
    std::string text;
    bool quoted = false;
};

// A line of a scenario script split into words: words are separated by spaces; "double quotes"
// hold spaces (\" and \\ inside them stand for " and \); a bare word that opens with [ or {
// runs to its matching bracket, spaces included, so JSON lists and records need no quotes; a #
// where a word would start begins a comment that runs to the end of the line.
struct ScriptLine {
    std::vector<Token> tokens;
    std::string comment;  // the text after the #, trimmed; empty without one
    bool hasComment = false;
    std::string error;  // why the line could not be split (it then has no words); empty if it could

    static ScriptLine split(std::string_view line);
};

}  // namespace busline
