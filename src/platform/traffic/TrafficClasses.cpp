/*
 * Adds the three traffic component classes to the registry, each under the same name as its C++
 * type, which scene files use.
 */
#include "platform/traffic/TrafficClasses.h"

#include "platform/core/Registry.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficManager.h"
#include "platform/traffic/TrafficSpawner.h"

namespace bl {

void registerTrafficClasses(Registry& registry) {
    registry.add<TrafficManager>("TrafficManager");
    registry.add<TrafficSpawner>("TrafficSpawner");
    registry.add<TrafficCar>("TrafficCar");
}

}  // namespace bl
