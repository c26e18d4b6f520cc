#include <gtest/gtest.h>

#include "menu/ControlsList.h"
#include "platform/ui/Text.h"
#include "services/ServiceWorld.h"

namespace busline {
namespace {

// The settings' two labels are filled as they open: the keys with each control, and the
// controller's buttons for the controls it has.
TEST(ControlsList, BothLabelsFillAsTheSettingsOpen) {
    testing::ServiceWorld w;
    bl::Object* panel = w.engine.activeScene().create("Window and Controls");
    auto* keyboard = panel->add<bl::Text>();
    auto* gamepad = w.engine.activeScene().create("Gamepad", panel)->add<bl::Text>();
    auto* list = panel->add<ControlsList>();
    list->keyboard = keyboard;
    list->gamepad = gamepad;
    w.run(testing::ServiceWorld::kFrame);
    EXPECT_TRUE(keyboard->text.starts_with("Keyboard\nW / Up: Accelerate\n")) << keyboard->text;
    EXPECT_NE(keyboard->text.find("\nH: Horn"), std::string::npos) << keyboard->text;
    EXPECT_TRUE(gamepad->text.starts_with("Controller\nRight trigger: Accelerate\n"))
        << gamepad->text;
    EXPECT_EQ(gamepad->text.find("Horn"), std::string::npos) << "the controller has no horn";
}

}  // namespace
}  // namespace busline
