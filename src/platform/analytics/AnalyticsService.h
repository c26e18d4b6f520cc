#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/EngineSystem.h"

namespace bl {

class Engine;

// The analytics service as the game asks it: check that its dependencies are there, start it,
// log named events. The check's result arrives on the main thread at the start of a frame.
class AnalyticsService : public EngineSystem {
public:
    enum class Status { Available, UnavailableMissing, UnavailableDisabled, UnavailableOther };
    using Checked = std::function<void(Status status)>;

    static AnalyticsService* of(Engine& engine);
    static const char* statusName(Status status);

    virtual void checkDependencies(Checked done) = 0;
    // Starts the service; false when its dependencies are missing.
    virtual bool start() = 0;
    // Throws std::runtime_error when the service is not started or the event is refused.
    virtual void logEvent(const std::string& name,
                          const nlohmann::json& parameters = nlohmann::json::object()) = 0;
};

}  // namespace bl
