#pragma once

#include <string>

#include "platform/core/EngineSystem.h"

namespace bl {

class Engine;

// What the game asks about the device it runs on.
class DeviceInfo : public EngineSystem {
public:
    // The registered one, or null.
    static DeviceInfo* of(Engine& engine);

    // System memory in MB.
    virtual int systemMemoryMB() const = 0;
    virtual int processorCount() const = 0;
    virtual std::string graphicsDevice() const = 0;
    // Graphics memory in MB.
    virtual int graphicsMemoryMB() const = 0;
    // A phone or tablet rather than a desktop machine.
    virtual bool handheld() const = 0;
    virtual std::string model() const = 0;
    virtual std::string processorType() const = 0;
};

}  // namespace bl
