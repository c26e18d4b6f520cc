#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {
class DeviceInfo;
}

namespace busline {

// Picks one of three quality levels for the device once at start-up (or takes the stored
// "QualityOverride") and applies it with its texture, sync, filtering, shadow, physics and
// frame-rate settings. One lives for the whole run.
class AutoQualityManager : public bl::Component {
public:
    static bl::Handle<AutoQualityManager> instance;

    int targetFPS = 30;
    bool dynamicTextureQuality = true;  // half-resolution textures on level 0
    bool adaptiveVSync = true;          // vertical sync on levels 1 and 2
    // A debug build logs the device's figures with the level applied.
#ifdef NDEBUG
    bool debugBuild = false;
#else
    bool debugBuild = true;
#endif

    // Registers the one manager, keeps it across loads and applies the optimal settings.
    void onCreate() override;

    // Detects and applies again, reading the override anew.
    void RecalculateSettings();

    // The level for a device: 0 on a low-end one, 1 on a mid-range one, otherwise 2.
    static int DetectOptimalQualityLevel(const bl::DeviceInfo& device);
    static bool IsLowEndDevice(const bl::DeviceInfo& device);
    static bool IsMidRangeDevice(const bl::DeviceInfo& device);

    static void describe(bl::Table<AutoQualityManager>& t);

private:
    void ApplyOptimalSettings();
    void ApplyQualityLevel(int level);
    void LogDeviceInfo();
};

}  // namespace busline
