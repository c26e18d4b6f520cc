#pragma once

#include <filesystem>
#include <string>

#include "platform/device/DeviceInfo.h"

namespace bl {

// The machine's own figures: memory from /proc/meminfo, the processors the system reports, and
// the graphics device the front end names once it has opened its context ("none" headless).
class SystemDeviceInfo : public DeviceInfo {
public:
    explicit SystemDeviceInfo(Engine&) {}

    int systemMemoryMB() const override;
    int processorCount() const override;
    std::string graphicsDevice() const override { return m_graphics; }
    void setGraphicsDevice(std::string name) { m_graphics = std::move(name); }

    // The MemTotal line of a meminfo file, in MB; 0 when it cannot be read.
    static int memoryFromMeminfo(const std::filesystem::path& file);

private:
    std::string m_graphics = "none";
};

}  // namespace bl
