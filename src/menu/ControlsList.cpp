#include "menu/ControlsList.h"

#include "platform/ui/Text.h"

namespace busline {

void ControlsList::onFirstFrame() {
    if (bl::Text* text = keyboard.get()) text->text = keyboardText();
    if (bl::Text* text = gamepad.get()) text->text = gamepadText();
}

std::string ControlsList::keyboardText() {
    std::string out = "Keyboard";
    for (const Control& c : kControls) {
        out += std::string("\n") + c.keys[0];
        if (*c.keys[1]) out += std::string(" / ") + c.keys[1];
        out += std::string(": ") + c.action;
    }
    return out;
}

std::string ControlsList::gamepadText() {
    std::string out = "Controller";
    for (const Control& c : kControls) {
        if (*c.gamepad) out += std::string("\n") + c.gamepad + ": " + c.action;
    }
    return out;
}

void ControlsList::describe(bl::Table<ControlsList>& t) {
    t.field("keyboard", &ControlsList::keyboard).field("gamepad", &ControlsList::gamepad);
}

}  // namespace busline
