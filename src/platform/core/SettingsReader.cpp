/*
 * Copies settings from one JSON section into the caller's variables, checking each before it is
 * stored. Every typed reader looks its key up through find, returns quietly when it is absent, and
 * passes a bad value to refuse, which adds a line to the caller's problem list. A variable is
 * assigned only after all checks pass, so its earlier value serves as the default.
 */
#include "platform/core/SettingsReader.h"

#include <algorithm>

namespace bl {

namespace {
// Stands in for a section that is not an object; the reader keeps a reference, so this must
// outlive it.
const nlohmann::json kEmpty = nlohmann::json::object();

// As the settings file writes it: 0.5, 600, not 0.500000.
std::string shortForm(double d) { return nlohmann::json(d).dump(); }
}  // namespace

int SettingsReader::nesting(std::string_view json) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : json) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // For {"a":[1,"]"]} the depth reaches 2; the quoted bracket is passed over.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

SettingsReader::SettingsReader(const nlohmann::json& section, std::string sectionName,
                               std::vector<std::string>& problems)
    : m_section(section.is_object() ? section : kEmpty),
      m_name(std::move(sectionName)),
      m_problems(problems) {
    // A null section counts as absent and is not reported. The reader keeps references to the
    // section and the list, so both must outlive it.
    if (!section.is_null() && !section.is_object())
        m_problems.push_back("settings \"" + m_name + "\" is not an object");
}

const nlohmann::json* SettingsReader::find(const char* key) const {
    auto it = m_section.find(key);
    return it == m_section.end() ? nullptr : &*it;
}

void SettingsReader::refuse(const char* key, const std::string& why) {
    m_problems.push_back("settings \"" + m_name + "." + key + "\": " + why);
}

void SettingsReader::number(const char* key, double& value, double min, double max) {
    const nlohmann::json* v = find(key);
    if (!v) return;
    if (!v->is_number()) return refuse(key, "not a number");
    const double d = v->get<double>();
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(d >= min && d <= max)) {
        return refuse(key,
                      shortForm(d) + " is outside " + shortForm(min) + " to " + shortForm(max));
    }
    value = d;
}

void SettingsReader::integer(const char* key, int& value, int min, int max) {
    const nlohmann::json* v = find(key);
    if (!v) return;
    if (!v->is_number_integer()) return refuse(key, "not a whole number");
    // Read wider than int, so 3000000000 is refused by the range check instead of being cut down
    // to a wrong int.
    const auto i = v->get<long long>();
    if (i < min || i > max) {
        return refuse(key, std::to_string(i) + " is outside " + std::to_string(min) + " to " +
                               std::to_string(max));
    }
    value = static_cast<int>(i);
}

void SettingsReader::flag(const char* key, bool& value) {
    const nlohmann::json* v = find(key);
    if (!v) return;
    if (!v->is_boolean()) return refuse(key, "not true or false");
    value = v->get<bool>();
}

void SettingsReader::text(const char* key, std::string& value) {
    const nlohmann::json* v = find(key);
    if (!v) return;
    if (!v->is_string()) return refuse(key, "not a text");
    value = v->get<std::string>();
}

}  // namespace bl
