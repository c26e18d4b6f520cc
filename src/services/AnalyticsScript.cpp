/*
 * Hands the game's named events to the analytics service through one registered object that stays
 * across scene loads. On the first frame it has the service check its dependencies; the answer
 * comes to a callback, which starts the service and then sends the first event. Later events go
 * straight to the service through EventCall.
 */
#include "services/AnalyticsScript.h"

#include <exception>

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace busline {

bl::Handle<AnalyticsScript> AnalyticsScript::instance;

void AnalyticsScript::onCreate() {
    if (instance) return;
    instance = handle<AnalyticsScript>();
    engine().keepAcrossLoads(object());
}

void AnalyticsScript::onFirstFrame() {
    bl::AnalyticsService* service = bl::AnalyticsService::of(engine());
    if (!service) {
        log().error("[Analytics] No analytics service: events are not logged.");
        return;
    }
    service->checkDependencies(
        [self = handle<AnalyticsScript>()](bl::AnalyticsService::Status status) {
            // The component may be gone by the time the answer comes, so the callback holds a
            // handle and gives up when it is empty.
            AnalyticsScript* me = self.get();
            if (!me) return;
            bl::AnalyticsService* analytics = bl::AnalyticsService::of(me->engine());
            if (status != bl::AnalyticsService::Status::Available || !analytics) {
                me->log().error(std::string("Could not resolve all analytics dependencies: ") +
                                bl::AnalyticsService::statusName(status));
                return;
            }
            analytics->start();
            me->log().info("Dependicies Found");
            me->EventCall("Game_Started");
        });
}

void AnalyticsScript::EventCall(const std::string& eventToCall) {
    bl::AnalyticsService* service = bl::AnalyticsService::of(engine());
    if (!service) return;
    // A std::exception from the service ends here as an info line, so the game code that logged
    // the event carries on.
    try {
        service->logEvent(eventToCall);
    } catch (const std::exception& e) {
        log().info(e.what());
    }
}

void AnalyticsScript::describe(bl::Table<AnalyticsScript>& t) {
    t.operation("EventCall", &AnalyticsScript::EventCall);
}

}  // namespace busline
