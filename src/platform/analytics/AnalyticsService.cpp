/*
 * Looks up the engine's analytics service and names each dependency status;
 * JsonLinesAnalytics::read() matches its setting against the same names.
 */
#include "platform/analytics/AnalyticsService.h"

#include "platform/core/Engine.h"

namespace bl {

AnalyticsService* AnalyticsService::of(Engine& engine) { return engine.system<AnalyticsService>(); }

const char* AnalyticsService::statusName(Status status) {
    switch (status) {
        case Status::Available: return "Available";
        case Status::UnavailableMissing: return "UnavailableMissing";
        case Status::UnavailableDisabled: return "UnavailableDisabled";
        case Status::UnavailableOther: return "UnavailableOther";
    }
    // A value outside the enumerators reads as UnavailableOther.
    return "UnavailableOther";
}

}  // namespace bl
