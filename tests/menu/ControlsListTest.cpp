#include <gtest/gtest.h>

#include "menu/ControlsList.h"
#include "platform/input/Input.h"
#include "platform/store/KeyStore.h"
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

// A driving key changed in the settings, step by step as the player goes: the key that picked
// the control does not count, Escape keeps the old key, a key another control has is refused,
// and the save keeps the new one, which the list then shows.
TEST(ControlsList, ADrivingKeyChangesToTheNextKeyPressed) {
    testing::ServiceWorld w;
    bl::Object* panel = w.engine.activeScene().create("Window and Controls");
    auto* keyboard = panel->add<bl::Text>();
    auto* prompt = w.engine.activeScene().create("Rebind Prompt", panel)->add<bl::Text>();
    auto* list = panel->add<ControlsList>();
    list->keyboard = keyboard;
    list->prompt = prompt;
    w.run(testing::ServiceWorld::kFrame);
    bl::Input& input = bl::Input::of(w.engine);
    auto press = [&](const char* key) {
        input.pressKey(key);
        w.run(testing::ServiceWorld::kFrame);
        input.releaseKey(key);
    };
    auto saved = [&](const char* key) {
        const auto entry = w.engine.store().describe(key);
        return entry ? entry->text : std::string("(none)");
    };
    const struct {
        const char* step;
        int row;
        const char* key;
        const char* prompt;
        const char* accelerate;  // what the save holds for it afterwards
        const char* handBrake;
    } steps[] = {
        {"Escape keeps the key", 0, "Escape", "Accelerate keeps W", "(none)", "(none)"},
        {"a free key", 0, "K", "Accelerate: K", "K", "(none)"},
        {"another control's key", 4, "K", "K already does Accelerate; Hand brake keeps Space", "K",
         "(none)"},
        {"a fixed key", 4, "Up", "Up already does Accelerate; Hand brake keeps Space", "K",
         "(none)"},
        {"a menu key", 4, "Return",
         "Return already does Press the highlighted button; Hand brake keeps Space", "K", "(none)"},
        {"the old key, now free", 4, "W", "Hand brake: W", "K", "W"},
    };
    for (const auto& s : steps) {
        // The choice is made with Enter, whose press is news in the choice's own frame.
        list->Rebind(s.row);
        press("Return");
        EXPECT_NE(prompt->text.find("Press the new key for"), std::string::npos) << s.step;
        press(s.key);
        EXPECT_EQ(prompt->text, s.prompt) << s.step;
        EXPECT_EQ(saved("KeyAccelerate"), s.accelerate) << s.step;
        EXPECT_EQ(saved("KeyHandBrake"), s.handBrake) << s.step;
    }
    EXPECT_TRUE(keyboard->text.starts_with("Keyboard\nK / Up: Accelerate\n")) << keyboard->text;
    EXPECT_NE(keyboard->text.find("\nW: Hand brake"), std::string::npos) << keyboard->text;

    list->Rebind(5);
    press("J");
    EXPECT_EQ(prompt->text, "Hand brake: W") << "the horn's key is not one to change";
}

}  // namespace
}  // namespace busline
