#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflection.h"
#include "state/Keys.h"

namespace bl {
class KeyStore;
class Text;
}  // namespace bl

namespace busline {

// The settings' list of the desktop controls: what each key and each game-controller button
// does, written into two labels as the settings open. The driving keys can be changed: the
// player picks a driving control, then presses its new key; the save keeps it, and the
// desktop drives with it from then on.
class ControlsList : public bl::Component {
public:
    // One thing the player can do: its keys (SDL's key names; the second, when there is one,
    // stays), the controller's stick, trigger or button (empty when the controller has none),
    // and, for a driving control, the saved key that holds the first key the player chose.
    struct Control {
        const char* action;
        std::array<const char*, 2> keys;
        const char* gamepad;
        const char* savedKey;
    };
    static constexpr Control kControls[] = {
        {"Accelerate", {"W", "Up"}, "Right trigger", Keys::KeyAccelerate},
        {"Brake, then reverse", {"S", "Down"}, "Left trigger", Keys::KeyBrake},
        {"Steer left", {"A", "Left"}, "Left stick", Keys::KeySteerLeft},
        {"Steer right", {"D", "Right"}, "Left stick", Keys::KeySteerRight},
        {"Hand brake", {"Space", ""}, "X", Keys::KeyHandBrake},
        {"Horn", {"H", ""}, "", nullptr},
        {"Pause, resume", {"Escape", ""}, "Start", nullptr},
        {"Press the highlighted button", {"Return", ""}, "A", nullptr},
        {"Highlight the next button", {"Tab", ""}, "D-pad down", nullptr},
        {"Next camera view", {"C", ""}, "", nullptr},
        {"Minimap, whole map", {"M", "N"}, "", nullptr},
        {"Fullscreen or window", {"F11", ""}, "", nullptr},
    };

    bl::Handle<bl::Text> keyboard;
    bl::Handle<bl::Text> gamepad;
    bl::Handle<bl::Text> prompt;  // what to do to change a key, and what came of it

    // Fills the labels.
    void onFirstFrame() override;
    // While a new key is awaited: the first key pressed after the choice becomes it.
    void onFrame() override;

    // Waits for the new first key of that row of kControls (a driving control); Escape keeps
    // the old one, and a key another control uses is refused.
    void Rebind(int row);

    // The first key of a control: the one the save holds for a driving control, else its own.
    static std::string firstKey(const bl::KeyStore& store, const Control& control);
    // "Keyboard" and a line a control ("W / Up: Accelerate"), with the keys the save holds.
    static std::string keyboardText(const bl::KeyStore& store);
    // "Controller" and a line for each control the controller has.
    static std::string gamepadText();

    static void describe(bl::Table<ControlsList>& t);

private:
    // Why that key cannot be the new one for the row; empty when it can.
    std::string taken(const std::string& key, int row) const;
    void say(const std::string& text);
    void show();

    int m_waitingFor = -1;  // the row awaiting its key
    bool m_armed = false;   // the frame of the choice is over; its own key does not count
};

}  // namespace busline
