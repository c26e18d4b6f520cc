#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"

namespace bl {
class Text;
}  // namespace bl

namespace busline {

// The settings' list of the desktop controls: what each key and each game-controller button
// does, written into two labels as the settings open.
class ControlsList : public bl::Component {
public:
    // One thing the player can do: its keys (SDL's key names, the second one may be empty)
    // and the controller's stick, trigger or button (empty when the controller has none).
    struct Control {
        const char* action;
        std::array<const char*, 2> keys;
        const char* gamepad;
    };
    static constexpr Control kControls[] = {
        {"Accelerate", {"W", "Up"}, "Right trigger"},
        {"Brake, then reverse", {"S", "Down"}, "Left trigger"},
        {"Steer left", {"A", "Left"}, "Left stick"},
        {"Steer right", {"D", "Right"}, "Left stick"},
        {"Hand brake", {"Space", ""}, "X"},
        {"Horn", {"H", ""}, ""},
        {"Pause, resume", {"Escape", ""}, "Start"},
        {"Press the highlighted button", {"Return", ""}, "A"},
        {"Highlight the next button", {"Tab", ""}, "D-pad down"},
        {"Next camera view", {"C", ""}, ""},
        {"Minimap, whole map", {"M", "N"}, ""},
        {"Fullscreen or window", {"F11", ""}, ""},
    };

    bl::Handle<bl::Text> keyboard;
    bl::Handle<bl::Text> gamepad;

    // Fills both labels.
    void onFirstFrame() override;

    // "Keyboard" and a line a control ("W / Up   Accelerate"), and "Controller" and a line for
    // each control the controller has.
    static std::string keyboardText();
    static std::string gamepadText();

    static void describe(bl::Table<ControlsList>& t);
};

}  // namespace busline
