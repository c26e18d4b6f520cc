/*
 * Maps the device, or a stored override, to a quality level and pushes that level into the
 * engine's settings. Creation and RecalculateSettings share one path: ApplyOptimalSettings picks
 * the level, ApplyQualityLevel selects its preset and lays the component's own choices over it,
 * and LogDeviceInfo reports the outcome. The device tests are static and depend only on the
 * figures passed in.
 */
#include "services/AutoQualityManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/KeyStore.h"

namespace busline {

bl::Handle<AutoQualityManager> AutoQualityManager::instance;

namespace {

// The key registry's "QualityOverride" (state/Keys.h), which sits above the services.
constexpr const char* kOverrideKey = "QualityOverride";
constexpr double kLowPhysicsStep = 0.0333;

}  // namespace

void AutoQualityManager::onCreate() {
    if (instance && instance.get() != this) {
        // A duplicate leaves before applying anything, so its field values cannot replace those of
        // the registered manager.
        object().destroy();
        return;
    }
    instance = handle<AutoQualityManager>();
    engine().keepAcrossLoads(object());
    ApplyOptimalSettings();
}

void AutoQualityManager::RecalculateSettings() { ApplyOptimalSettings(); }

bool AutoQualityManager::IsLowEndDevice(const bl::DeviceInfo& device) {
    // One poor figure is enough: a device with 8192 MB of memory but 4 cores is low-end. Both
    // memory limits are inclusive.
    if (device.systemMemoryMB() <= 2048 || device.graphicsMemoryMB() <= 1024 ||
        device.processorCount() < 5)
        return true;
    // The model match is case-sensitive and finds "MT" anywhere in the name, whatever the other
    // figures say.
    return device.handheld() && device.model().find("MT") != std::string::npos;
}

bool AutoQualityManager::IsMidRangeDevice(const bl::DeviceInfo& device) {
    // Both limits must hold: 4096 MB with 2048 MB of graphics memory is mid-range, 8192 MB with
    // the same graphics memory is not. Low-end devices pass this test too, so IsLowEndDevice has
    // to be asked first.
    return device.systemMemoryMB() <= 6144 && device.graphicsMemoryMB() <= 3072;
}

int AutoQualityManager::DetectOptimalQualityLevel(const bl::DeviceInfo& device) {
    if (IsLowEndDevice(device)) return 0;
    return IsMidRangeDevice(device) ? 1 : 2;
}

void AutoQualityManager::ApplyOptimalSettings() {
    bl::KeyStore& store = engine().store();
    // A stored value that names no level (the settings panel's Auto stores -1) leaves the
    // choice to the device, rather than indexing past the presets.
    const int stored = store.has(kOverrideKey) ? store.readInt(kOverrideKey, -1) : -1;
    // The top level stands when there is neither a usable override nor device information.
    int level = bl::QualitySettings::kLevels - 1;
    if (stored >= 0 && stored < bl::QualitySettings::kLevels) {
        level = stored;
    } else if (const bl::DeviceInfo* device = bl::DeviceInfo::of(engine())) {
        level = DetectOptimalQualityLevel(*device);
    }
    ApplyQualityLevel(level);
    LogDeviceInfo();
}

void AutoQualityManager::ApplyQualityLevel(int level) {
    auto& quality = engine().need<bl::QualitySettings>();
    quality.selectPreset(level);
    // Read back so that the choices below follow the level the settings hold, not the one asked
    // for.
    level = quality.level();
    // With a flag off, its setting is not written here and keeps what it had after the preset was
    // selected.
    if (dynamicTextureQuality) quality.textureMipmapLimit = level == 0 ? 1 : 0;
    if (adaptiveVSync) quality.vSyncCount = level == 0 ? 0 : 1;
    quality.anisotropicFiltering = level == 2;
    if (level == 0) {
        quality.setShadowDistance(0);
        quality.setPhysicsStep(kLowPhysicsStep);
    }
    engine().setTargetFrameRate(targetFPS);
}

void AutoQualityManager::LogDeviceInfo() {
    if (!debugBuild) return;
    const auto* quality = engine().system<bl::QualitySettings>();
    log().info("[AutoQualityManager] Applied Quality: " + (quality ? quality->name() : ""));
    const bl::DeviceInfo* device = bl::DeviceInfo::of(engine());
    if (!device) return;
    log().info("Device RAM: " + std::to_string(device->systemMemoryMB()) + "MB");
    log().info("GPU: " + device->graphicsDevice() +
               " (VRAM: " + std::to_string(device->graphicsMemoryMB()) + "MB)");
    log().info("CPU: " + device->processorType() + " (" + std::to_string(device->processorCount()) +
               " cores)");
    log().info("Device Model: " + device->model());
}

void AutoQualityManager::describe(bl::Table<AutoQualityManager>& t) {
    t.field("targetFPS", &AutoQualityManager::targetFPS)
        .field("dynamicTextureQuality", &AutoQualityManager::dynamicTextureQuality)
        .field("adaptiveVSync", &AutoQualityManager::adaptiveVSync)
        .operation("RecalculateSettings", &AutoQualityManager::RecalculateSettings);
}

}  // namespace busline
