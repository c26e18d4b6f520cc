#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace bl {

class Engine;

// How the game checks that it is online, as the settings file and the command line give it.
// The overlay that checks reads it when it is created; without it the overlay keeps the values
// its template gives.
class InternetCheckSettings : public EngineSystem {
public:
    struct Values {
        bool enabled = true;
        std::vector<std::string> urls;  // empty: the overlay's own
        int timeoutSeconds = 4;
        double checkIntervalSeconds = 15;
    };
    // The "internetLock" section: {"enabled": true, "urls": ["https://…", …],
    // "timeoutSeconds": 4, "checkIntervalSeconds": 15}. Addresses that are not https are
    // refused.
    static Values read(const nlohmann::json& section, std::vector<std::string>& problems);

    InternetCheckSettings(Engine&, Values values) : m_values(std::move(values)) {}
    const Values& values() const { return m_values; }

private:
    Values m_values;
};

}  // namespace bl
