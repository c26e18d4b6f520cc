#include "app/headless/ScriptLine.h"

#include <utility>

namespace busline {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Reads a quoted word starting at the opening quote; returns the position after the closing one,
// or npos when the quote is never closed.
size_t readQuoted(std::string_view line, size_t at, std::string& out) {
    for (size_t i = at + 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
            out += line[++i];
        } else if (c == '"') {
            return i + 1;
        } else {
            out += c;
        }
    }
    return std::string_view::npos;
}

// Reads a bracketed JSON value starting at its opening bracket; returns the position after the
// matching bracket, or npos when the brackets never balance.
size_t readBracketed(std::string_view line, size_t at) {
    int depth = 0;
    bool inString = false;
    for (size_t i = at; i < line.size(); ++i) {
        char c = line[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (--depth == 0) return i + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

ScriptLine ScriptLine::split(std::string_view line) {
    ScriptLine out;
    // A line that cannot be split has no words, so no part of it can run.
    const auto refuse = [&out](std::string why) {
        out.tokens.clear();
        out.error = std::move(why);
        return std::move(out);
    };
    size_t i = 0;
    while (i < line.size()) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') {
            out.hasComment = true;
            out.comment = std::string(trim(line.substr(i + 1)));
            break;
        }
        Token token;
        size_t end = i;
        if (line[i] == '"') {
            token.quoted = true;
            end = readQuoted(line, i, token.text);
            if (end == std::string_view::npos) {
                return refuse("the quoted text opened at column " + std::to_string(i + 1) +
                              " is never closed");
            }
            if (end < line.size() && !isSpace(line[end])) {
                return refuse("a closing quote must be followed by a space (column " +
                              std::to_string(end + 1) + ")");
            }
        } else {
            if (line[i] == '[' || line[i] == '{') {
                end = readBracketed(line, i);
                if (end == std::string_view::npos) {
                    return refuse(std::string("the '") + line[i] + "' at column " +
                                  std::to_string(i + 1) + " is never closed");
                }
            }
            while (end < line.size() && !isSpace(line[end]))
                ++end;
            token.text = std::string(line.substr(i, end - i));
        }
        out.tokens.push_back(std::move(token));
        i = end;
    }
    return out;
}

}  // namespace busline
