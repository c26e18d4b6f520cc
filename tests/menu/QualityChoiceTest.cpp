#include <gtest/gtest.h>

#include "menu/QualityChoice.h"
#include "platform/device/FixedDeviceInfo.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Text.h"
#include "services/AutoQualityManager.h"
#include "services/ServiceWorld.h"

namespace busline {
namespace {

// A high-end device with the automatic quality running, and the panel's row beside it.
TEST(QualityChoice, ALevelIsForcedAtOnceAndAutoHandsTheChoiceBackToTheDevice) {
    testing::ServiceWorld w;
    bl::FixedDeviceInfo::Settings device;
    device.memoryMB = 16384;
    device.processors = 8;
    device.graphicsMemoryMB = 8192;
    w.engine.addSystem<bl::DeviceInfo>(std::make_unique<bl::FixedDeviceInfo>(w.engine, device));
    w.engine.activeScene().create("Quality")->add<AutoQualityManager>();
    bl::Object* row = w.engine.activeScene().create("Settings");
    auto* label = row->add<bl::Text>();
    auto* choice = row->add<QualityChoice>();
    choice->label = label;
    w.run(testing::ServiceWorld::kFrame);
    auto& quality = *w.engine.system<bl::QualitySettings>();
    EXPECT_EQ(label->text, "Quality\nAuto (High)");

    choice->Choose(0);
    EXPECT_EQ(quality.level(), 0);
    EXPECT_DOUBLE_EQ(w.engine.clock().fixedStep, 0.0333);
    EXPECT_EQ(w.engine.store().readInt("QualityOverride", -5), 0);
    EXPECT_EQ(label->text, "Quality\nLow");

    choice->Choose(QualityChoice::kAuto);
    EXPECT_EQ(quality.level(), 2);
    EXPECT_DOUBLE_EQ(w.engine.clock().fixedStep, 0.02);
    EXPECT_EQ(label->text, "Quality\nAuto (High)");
}

}  // namespace
}  // namespace busline
