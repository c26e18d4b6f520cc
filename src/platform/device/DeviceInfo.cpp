/*
 * Finds the device system through the engine's lookup by type.
 */
#include "platform/device/DeviceInfo.h"

#include "platform/core/Engine.h"

namespace bl {

DeviceInfo* DeviceInfo::of(Engine& engine) { return engine.system<DeviceInfo>(); }

}  // namespace bl
