#pragma once

#include "platform/core/EngineSystem.h"

namespace bl {

class Engine;

// What the game asks of the device's screen. The front end applies it.
class Screen : public EngineSystem {
public:
    // Sleep timeouts in seconds, or one of these.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    explicit Screen(Engine&) {}

    int sleepTimeout() const { return m_sleepTimeout; }
    void setSleepTimeout(int seconds) { m_sleepTimeout = seconds; }

private:
    int m_sleepTimeout = kSystemSetting;
};

}  // namespace bl
