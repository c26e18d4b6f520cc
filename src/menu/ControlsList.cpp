/*
 * Shows the driving controls and lets the player replace the first key of a control that has a
 * savedKey. Rebind notes the row in m_waitingFor, where -1 means no choice is open; onFrame then
 * takes the next key pressed, has taken check it and writes it to the store. Texts and checks read
 * the current key through firstKey, so a stored key counts from the moment it is written.
 */
#include "menu/ControlsList.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Text.h"

namespace busline {

namespace {

constexpr const char* kHowTo = "Change a driving key: pick it, then press the new key";
constexpr int kRows = static_cast<int>(std::size(ControlsList::kControls));

}  // namespace

void ControlsList::onFirstFrame() {
    say(kHowTo);
    show();
}

// A refused row leaves a choice already open as it was; a valid one replaces it.
void ControlsList::Rebind(int row) {
    if (row < 0 || row >= kRows || !kControls[row].savedKey) {
        log().warning("Only the driving keys can be changed, not row " + std::to_string(row) +
                      " of the controls; the keys stay as they were.");
        return;
    }
    m_waitingFor = row;
    m_armed = false;
    say(std::string("Press the new key for ") + kControls[row].action + " (Escape keeps " +
        firstKey(engine().store(), kControls[row]) + ")");
}

void ControlsList::onFrame() {
    if (m_waitingFor < 0) return;
    // The key that made the choice (Enter on the button) is news in the choice's own frame.
    if (!m_armed) {
        m_armed = true;
        return;
    }
    const auto& pressed = bl::Input::of(engine()).keysPressedThisFrame();
    if (pressed.empty()) return;
    const Control& control = kControls[m_waitingFor];
    // When several keys go down in one frame, only the first in the container counts.
    const std::string key = *pressed.begin();
    // The choice closes before the key is checked, so a refused key needs a new Rebind.
    m_waitingFor = -1;
    if (key == "Escape") {
        say(std::string(control.action) + " keeps " + firstKey(engine().store(), control));
        return;
    }
    // m_waitingFor is already -1, so the row is worked out from the control's place in kControls.
    if (std::string why = taken(key, static_cast<int>(&control - kControls)); !why.empty()) {
        say(why + "; " + control.action + " keeps " + firstKey(engine().store(), control));
        return;
    }
    // Has to come before show, which reads the keys back from the store.
    engine().store().writeText(control.savedKey, key);
    say(std::string(control.action) + ": " + key);
    show();
}

// Returns why the key cannot be used, or an empty string when it is free. Pressing the row's
// present first key is accepted, but its own second key is refused like any other row's, since
// second keys are fixed.
std::string ControlsList::taken(const std::string& key, int row) const {
    // Controller buttons and mouse clicks are no keys.
    if (key.starts_with("Gamepad ")) return key + " is no key";
    for (int i = 0; i < kRows; ++i) {
        const Control& other = kControls[i];
        const bool first = i != row && firstKey(engine().store(), other) == key;
        if (first || key == other.keys[1])
            return key + " already does " + std::string(other.action);
    }
    return {};
}

// Falls back to the built-in key when the control cannot be changed, nothing is saved, or the
// entry is not text or is empty.
std::string ControlsList::firstKey(const bl::KeyStore& store, const Control& control) {
    if (control.savedKey) {
        const auto saved = store.describe(control.savedKey);
        if (saved && saved->type == bl::KeyStore::Entry::Type::Text && !saved->text.empty())
            return saved->text;
    }
    return control.keys[0];
}

std::string ControlsList::keyboardText(const bl::KeyStore& store) {
    std::string out = "Keyboard";
    for (const Control& c : kControls) {
        out += "\n" + firstKey(store, c);
        // An empty second key drops the slash too, leaving the first key and the action.
        if (*c.keys[1]) out += std::string(" / ") + c.keys[1];
        out += std::string(": ") + c.action;
    }
    return out;
}

std::string ControlsList::gamepadText() {
    std::string out = "Controller";
    for (const Control& c : kControls) {
        // Controls with no controller input get no line.
        if (*c.gamepad) out += std::string("\n") + c.gamepad + ": " + c.action;
    }
    return out;
}

void ControlsList::say(const std::string& text) {
    if (bl::Text* label = prompt.get()) label->text = text;
}

void ControlsList::show() {
    if (bl::Text* text = keyboard.get()) text->text = keyboardText(engine().store());
    if (bl::Text* text = gamepad.get()) text->text = gamepadText();
}

void ControlsList::describe(bl::Table<ControlsList>& t) {
    t.field("keyboard", &ControlsList::keyboard)
        .field("gamepad", &ControlsList::gamepad)
        .field("prompt", &ControlsList::prompt)
        .operation("Rebind", &ControlsList::Rebind);
}

}  // namespace busline
