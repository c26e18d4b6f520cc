#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

// Reads one section of the settings file into typed values. A key that is absent leaves the
// value as it is; a value of the wrong type or out of range is left as it is too, and the
// reason goes to `problems` as one line naming the section and the key.
class SettingsReader {
public:
    // Settings nest a few levels at most; far deeper text is refused before it is parsed, as
    // copying or printing such a value would run out of stack.
    static constexpr int kMaxDepth = 64;

    // How deep the lists and objects of JSON text nest, counted in one pass over the text
    // (brackets inside strings do not count), so that any length of text can be measured.
    static int nesting(std::string_view json);

    SettingsReader(const nlohmann::json& section, std::string sectionName,
                   std::vector<std::string>& problems);

    void number(const char* key, double& value, double min, double max);
    void integer(const char* key, int& value, int min, int max);
    void flag(const char* key, bool& value);
    void text(const char* key, std::string& value);
    // The value of a key when present, else null; a wrong type is reported by the caller.
    const nlohmann::json* find(const char* key) const;
    void refuse(const char* key, const std::string& why);

private:
    const nlohmann::json& m_section;
    std::string m_name;
    std::vector<std::string>& m_problems;
};

}  // namespace bl
