#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"

namespace bl {

// A device with set figures, so that tests and players can try a small phone on any machine.
class FixedDeviceInfo : public DeviceInfo {
public:
    struct Settings {
        int memoryMB = 4096;
        int processors = 4;
        std::string graphics = "Busline stand-in GPU";
        int graphicsMemoryMB = 2048;
        bool handheld = false;
        std::string model = "Busline stand-in device";
        std::string processorType = "Busline stand-in CPU";
    };
    // The "device" section: {"memoryMB": 2048, "processors": 4, "graphics": "…",
    // "graphicsMemoryMB": 1024, "handheld": true, "model": "…", "processorType": "…"}. Used in
    // place of the machine's own figures when it names any of them.
    static Settings read(const nlohmann::json& section, std::vector<std::string>& problems);

    FixedDeviceInfo(Engine&, Settings settings) : m_settings(std::move(settings)) {}

    int systemMemoryMB() const override { return m_settings.memoryMB; }
    int processorCount() const override { return m_settings.processors; }
    std::string graphicsDevice() const override { return m_settings.graphics; }
    int graphicsMemoryMB() const override { return m_settings.graphicsMemoryMB; }
    bool handheld() const override { return m_settings.handheld; }
    std::string model() const override { return m_settings.model; }
    std::string processorType() const override { return m_settings.processorType; }

private:
    Settings m_settings;
};

}  // namespace bl
