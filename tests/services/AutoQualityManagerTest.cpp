/*
 * Checks how a device's memory, processors, graphics memory and model become a quality level from
 * 0 to 2, and what each level then sets in the renderer and the physics clock. The detection is
 * first tested alone, with just a device passed in. The other tests register a device, add a
 * manager and read the settings without running a frame, so the manager must apply them while it
 * is being added. A stored QualityOverride takes precedence over detection, and is read at that
 * moment and again in RecalculateSettings.
 */
#include <gtest/gtest.h>

#include "platform/device/FixedDeviceInfo.h"
#include "platform/render/QualitySettings.h"
#include "services/AutoQualityManager.h"
#include "services/ServiceWorld.h"

namespace busline {
namespace {

using testing::ServiceWorld;

// A device well inside the high-end range; each case changes what it names.
bl::FixedDeviceInfo::Settings highEnd() {
    bl::FixedDeviceInfo::Settings s;
    // All figures clear the limits tested below (16384 over 6144 MB, 8192 over 3072 MB of graphics
    // memory, 8 over 4 processors), so lowering a single one is enough to change the outcome.
    s.memoryMB = 16384;
    s.processors = 8;
    s.graphicsMemoryMB = 8192;
    s.handheld = false;
    s.model = "Desk 9000";
    return s;
}

TEST(AutoQualityManager, TheDevicesFiguresPickTheLevel) {
    struct Case {
        const char* name;
        int memory, processors, graphicsMemory;
        bool handheld;
        const char* model;
        int level;
    };
    // The rows sit on both sides of each limit. Each row that expects 0 has a single low figure
    // among high ones, which shows that one is enough. Above the low limits, either memory over
    // 6144 MB or graphics memory over 3072 MB gives 2: 4096 MB with 3073 MB is high, 6144 MB with
    // 3072 MB is medium.
    const Case cases[] = {
        {"2048 MB is low-end", 2048, 8, 8192, false, "Desk", 0},
        {"2049 MB, 8 cores, 2 GB graphics, handheld without MT", 2049, 8, 2048, true, "Pixel", 1},
        {"1024 MB of graphics memory is low-end", 16384, 8, 1024, false, "Desk", 0},
        {"4 processors are low-end", 16384, 4, 8192, false, "Desk", 0},
        {"5 processors are enough", 16384, 5, 8192, false, "Desk", 2},
        {"a handheld whose model has MT", 16384, 8, 8192, true, "Tab MT8788", 0},
        {"MT counts only in capitals", 16384, 8, 8192, true, "Tab mt8788", 2},
        {"MT on a desktop does not count", 16384, 8, 8192, false, "MT desk", 2},
        {"6144 MB with 3072 MB graphics is mid-range", 6144, 8, 3072, false, "Desk", 1},
        {"6145 MB is high-end", 6145, 8, 3072, false, "Desk", 2},
        {"4096 MB with 3073 MB graphics is high-end", 4096, 8, 3073, false, "Desk", 2},
    };
    for (const Case& c : cases) {
        bl::Engine engine;
        // The values are matched to the settings by position, so reordering those fields would
        // shift them without a compile error wherever the types still fit.
        bl::FixedDeviceInfo device(
            engine, {c.memory, c.processors, "GPU", c.graphicsMemory, c.handheld, c.model, "CPU"});
        EXPECT_EQ(AutoQualityManager::DetectOptimalQualityLevel(device), c.level) << c.name;
    }
}

class QualityWorld : public ServiceWorld {
public:
    AutoQualityManager& manager(bl::FixedDeviceInfo::Settings device) {
        // The device must be registered before the manager is added, since adding it already reads
        // the device's figures.
        engine.addSystem<bl::DeviceInfo>(std::make_unique<bl::FixedDeviceInfo>(engine, device));
        return *engine.activeScene().create("AutoQualityManager")->add<AutoQualityManager>();
    }
    bl::QualitySettings& quality() { return *engine.system<bl::QualitySettings>(); }
};

// Each level draws and steps differently: low has no shadows, a short draw distance, half
// textures, no vsync and 30 physics steps a second.
TEST(AutoQualityManager, EachLevelChangesWhatTheRendererAndThePhysicsUse) {
    struct Case {
        const char* name;
        int memory;
        int level;
        bool shadows, vsync, anisotropic;
        int mipmapLimit;
        double physicsStep;
    };
    // A step of 0.0333 s gives about 30 physics steps a second, 0.02 s gives 50. A mipmap limit of
    // 1 skips the largest texture level, which halves the texture size.
    const Case cases[] = {
        {"low", 2048, 0, false, false, false, 1, 0.0333},
        {"medium", 6144, 1, true, true, false, 0, 0.02},
        {"high", 16384, 2, true, true, true, 0, 0.02},
    };
    // Carried from one case to the next, so the cases must stay in rising order of level. The
    // first case only has to draw farther than 0.
    float lastDraw = 0;
    for (const Case& c : cases) {
        QualityWorld w;
        bl::FixedDeviceInfo::Settings device = highEnd();
        device.memoryMB = c.memory;
        // With 8192 MB of graphics memory the 6144 MB device would count as high-end, so the
        // medium case lowers it to 2048. The low case is decided by its main memory alone.
        device.graphicsMemoryMB = c.level == 1 ? 2048 : 8192;
        w.manager(device);
        bl::QualitySettings& q = w.quality();
        EXPECT_EQ(q.level(), c.level) << c.name;
        EXPECT_EQ(q.shadows(), c.shadows) << c.name;
        EXPECT_EQ(q.vSyncCount, c.vsync ? 1 : 0) << c.name;
        EXPECT_EQ(q.anisotropicFiltering, c.anisotropic) << c.name;
        EXPECT_EQ(q.textureMipmapLimit, c.mipmapLimit) << c.name;
        EXPECT_DOUBLE_EQ(w.engine.clock().fixedStep, c.physicsStep) << c.name;
        EXPECT_EQ(w.engine.targetFrameRate(), 30) << c.name;
        // Each step up draws farther.
        EXPECT_GT(q.drawDistance(), lastDraw) << c.name;
        lastDraw = q.drawDistance();
    }
}

TEST(AutoQualityManager, AStoredOverrideOf2OnALowEndDeviceAppliesEveryLevel2Setting) {
    QualityWorld w;
    // Stored before the manager exists, because it is read when the manager is added. Detection
    // alone would give level 0 for 1024 MB.
    w.engine.store().writeInt("QualityOverride", 2);
    bl::FixedDeviceInfo::Settings device = highEnd();
    device.memoryMB = 1024;
    w.manager(device);
    bl::QualitySettings& q = w.quality();
    EXPECT_EQ(q.level(), 2);
    EXPECT_TRUE(q.shadows());
    EXPECT_TRUE(q.anisotropicFiltering);
    EXPECT_EQ(q.vSyncCount, 1);
    EXPECT_EQ(q.textureMipmapLimit, 0);
    EXPECT_DOUBLE_EQ(w.engine.clock().fixedStep, 0.02);
}

TEST(AutoQualityManager, RecalculatingReadsTheOverrideAgainAndASecondManagerGoes) {
    QualityWorld w;
    AutoQualityManager& m = w.manager(highEnd());
    EXPECT_EQ(w.quality().level(), 2);
    // Writing the value changes nothing by itself; the level and the physics step follow at the
    // RecalculateSettings call.
    w.engine.store().writeInt("QualityOverride", 0);
    m.RecalculateSettings();
    EXPECT_EQ(w.quality().level(), 0);
    EXPECT_DOUBLE_EQ(w.engine.clock().fixedStep, 0.0333);

    bl::Object* second = w.engine.activeScene().create("Another");
    second->add<AutoQualityManager>();
    // The duplicate is gone after one frame, together with its whole object, as the lookup by path
    // shows. The first manager stays the instance.
    w.run(ServiceWorld::kFrame);
    EXPECT_EQ(AutoQualityManager::instance.get(), &m);
    EXPECT_EQ(w.engine.activeScene().find("/Another"), nullptr);
}

TEST(AutoQualityManager, ADebugBuildLogsTheLevelAndTheDevicesFigures) {
    QualityWorld w;
    bl::FixedDeviceInfo::Settings device = highEnd();
    device.graphics = "Stand-in GPU";
    device.processorType = "Stand-in CPU";
    AutoQualityManager& m = w.manager(device);
    m.debugBuild = true;
    // The manager has already applied its settings once when it was added. Clearing the log
    // ensures that the lines checked below come from the call made with debugBuild on.
    w.engine.log().clear();
    m.RecalculateSettings();
    for (const char* line : {"[AutoQualityManager] Applied Quality: High", "Device RAM: 16384MB",
                             "GPU: Stand-in GPU (VRAM: 8192MB)", "CPU: Stand-in CPU (8 cores)",
                             "Device Model: Desk 9000"})
        EXPECT_TRUE(w.engine.log().contains(line)) << line;
}

}  // namespace
}  // namespace busline
