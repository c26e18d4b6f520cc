/*
 * Finds an engine's calendar by asking it for its RewardCalendar system.
 */
#include "platform/rewards/RewardCalendar.h"

#include "platform/core/Engine.h"

namespace bl {

RewardCalendar* RewardCalendar::of(Engine& engine) { return engine.system<RewardCalendar>(); }

}  // namespace bl
