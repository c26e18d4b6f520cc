#pragma once

#include <charconv>
#include <cstddef>
#include <string>

#include "app/headless/ScriptLine.h"

namespace busline::fuzz {

constexpr size_t kMaxScriptBytes = 4096;
// Game seconds or frames one fuzzed line may ask for.
constexpr double kMaxAdvance = 5;

// Whether a line asks for little enough play to run in a fuzzing loop.
inline bool quickLine(const ScriptLine& line) {
    if (line.tokens.empty()) return true;
    const std::string& command = line.tokens[0].text;
    if (command != "advance" && command != "frames") return true;
    for (size_t i = 1; i < line.tokens.size(); ++i) {
        const std::string& word = line.tokens[i].text;
        double amount = 0;
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), amount);
        if (error == std::errc() && !(amount <= kMaxAdvance)) return false;
        if (error != std::errc() && word.find_first_of("0123456789") != std::string::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace busline::fuzz
