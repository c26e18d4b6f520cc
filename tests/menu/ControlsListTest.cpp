#include <gtest/gtest.h>

#include "menu/ControlsList.h"
#include "platform/input/Input.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Text.h"
#include "services/ServiceWorld.h"

namespace busline {
namespace {

// The window and controls panel's three labels, with the list filling them as it opens.
struct ControlsPanel {
    testing::ServiceWorld w;
    bl::Text* keyboard = nullptr;
    bl::Text* gamepad = nullptr;
    bl::Text* prompt = nullptr;
    ControlsList* list = nullptr;

    ControlsPanel() {
        bl::Object* panel = w.engine.activeScene().create("Window and Controls");
        keyboard = w.engine.activeScene().create("Keyboard", panel)->add<bl::Text>();
        gamepad = w.engine.activeScene().create("Gamepad", panel)->add<bl::Text>();
        prompt = w.engine.activeScene().create("Rebind Prompt", panel)->add<bl::Text>();
        list = panel->add<ControlsList>();
        list->keyboard = keyboard;
        list->gamepad = gamepad;
        list->prompt = prompt;
        w.run(testing::ServiceWorld::kFrame);
    }
};

// The settings' labels are filled as they open: the keys with each control, the controller's
// buttons for the controls it has, and how to change a key.
TEST(ControlsList, TheLabelsFillAsTheSettingsOpen) {
    ControlsPanel p;
    const std::string& keyboardText = p.keyboard->text;
    const std::string& gamepadText = p.gamepad->text;
    EXPECT_EQ(p.prompt->text, "Change a driving key: pick it, then press the new key");
    EXPECT_TRUE(keyboardText.starts_with("Keyboard\nW / Up: Accelerate\n")) << keyboardText;
    EXPECT_NE(keyboardText.find("\nH: Horn"), std::string::npos) << keyboardText;
    EXPECT_TRUE(gamepadText.starts_with("Controller\nRight trigger: Accelerate\n")) << gamepadText;
    EXPECT_EQ(gamepadText.find("Horn"), std::string::npos) << "the controller has no horn";
}

// A driving key changed in the settings, step by step as the player goes: the key that picked
// the control does not count, Escape keeps the old key, a key another control has is refused,
// and the save keeps the new one, which the list then shows.
TEST(ControlsList, ADrivingKeyChangesToTheNextKeyPressed) {
    ControlsPanel p;
    testing::ServiceWorld& w = p.w;
    ControlsList* list = p.list;
    const bl::Text* keyboard = p.keyboard;
    const bl::Text* prompt = p.prompt;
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
