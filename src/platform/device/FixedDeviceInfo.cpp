/*
 * Builds the settings of a device with set figures from one JSON section, field by field.
 */
#include "platform/device/FixedDeviceInfo.h"

#include "platform/core/SettingsReader.h"

namespace bl {

FixedDeviceInfo::Settings FixedDeviceInfo::read(const nlohmann::json& section,
                                                std::vector<std::string>& problems) {
    // The defaults, such as 4 processors, are in place before the reader is given each field by
    // name.
    Settings s;
    SettingsReader r(section, "device", problems);
    r.integer("memoryMB", s.memoryMB, 0, 1 << 24);
    r.integer("processors", s.processors, 1, 4096);
    r.text("graphics", s.graphics);
    r.integer("graphicsMemoryMB", s.graphicsMemoryMB, 0, 1 << 24);
    r.flag("handheld", s.handheld);
    r.text("model", s.model);
    r.text("processorType", s.processorType);
    return s;
}

}  // namespace bl
