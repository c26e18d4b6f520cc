#pragma once

#include <filesystem>
#include <string>

#include "platform/device/DeviceInfo.h"

namespace bl {

// The machine's own figures: memory from /proc/meminfo, the processors the system reports, the
// processor's name from /proc/cpuinfo, the product name the firmware gives, and the graphics
// device and its memory as the front end finds them once it has opened its context ("none"
// headless). Where the driver does not tell its memory (Mesa's software renderer, headless),
// graphics memory counts as half the system memory, which such a renderer shares. A desktop
// machine is never handheld.
class SystemDeviceInfo : public DeviceInfo {
public:
    explicit SystemDeviceInfo(Engine&) {}

    int systemMemoryMB() const override;
    int processorCount() const override;
    std::string graphicsDevice() const override { return m_graphics; }
    void setGraphicsDevice(std::string name) { m_graphics = std::move(name); }
    int graphicsMemoryMB() const override;
    // What the driver told, in MB; 0 when it tells nothing.
    void setGraphicsMemory(int megabytes) { m_graphicsMemory = megabytes; }
    bool handheld() const override { return false; }
    std::string model() const override;
    std::string processorType() const override;

    // The MemTotal line of a meminfo file, in MB; 0 when it cannot be read.
    static int memoryFromMeminfo(const std::filesystem::path& file);
    // The first "model name" of a cpuinfo file; empty when there is none.
    static std::string processorFromCpuinfo(const std::filesystem::path& file);

private:
    std::string m_graphics = "none";
    int m_graphicsMemory = 0;
};

}  // namespace bl
