/*
 * Looks the service up in the engine by its interface type.
 */
#include "platform/consent/ConsentService.h"

#include "platform/core/Engine.h"

namespace bl {

ConsentService* ConsentService::of(Engine& engine) { return engine.system<ConsentService>(); }

}  // namespace bl
