/*
 * Turns SDL events into the game's input and the state of keys, pads and on-screen controls into
 * the player bus's driving input. handle() feeds keys, pad buttons and the left mouse button, as a
 * touch, to bl::Input, and through key() keeps a held flag for each driving key. drive() reads
 * those flags, polls the open pads, asks the UiPainter what is held on screen and sends the
 * clamped sums to the bus. The bus is remembered between calls by a handle, while cameras and
 * buttons are searched for in the active scene each time.
 */
#include "app/desktop/InputRouter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "app/desktop/UiPainter.h"
#include "hud/UiManager.h"
#include "menu/ControlsList.h"
#include "modes/City_Mode_Gameplay.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Keys.h"

namespace busline {

namespace {

constexpr float kStickDeadZone = 0.12f;

// Depth first, a parent before its children, returning the first match or null. An inactive object
// ends the search of its branch, so nothing below it is found.
bl::Object* findObject(bl::Object& o, const std::function<bool(bl::Object&)>& wanted) {
    if (!o.activeInHierarchy()) return nullptr;
    if (wanted(o)) return &o;
    for (const auto& child : o.children()) {
        if (bl::Object* found = findObject(*child, wanted)) return found;
    }
    return nullptr;
}

// Scales SDL's signed 16-bit reading to -1..1: 3000 gives about 0.09, inside the dead zone, and so
// 0, while 16384 gives about 0.5. The clamp catches -32768, which would come out just below -1.
float axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    float v = static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
    return std::abs(v) < kStickDeadZone ? 0 : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

InputRouter::InputRouter(bl::Engine& engine) : m_engine(engine) {}

InputRouter::~InputRouter() {
    // Pads unplugged earlier were already closed and dropped from the list in handle().
    for (SDL_GameController* c : m_controllers)
        SDL_GameControllerClose(c);
}

// Returns the bus found last as long as it is active and still tagged as the player's; otherwise
// the roots are searched again, so a change of scene or of bus is picked up. Null when there is
// none.
bl::VehicleController* InputRouter::playerBus() {
    bl::VehicleController* bus = m_bus.get();
    if (bus && bus->object().activeInHierarchy() && bus->object().compareTag("Player")) return bus;
    m_bus = nullptr;
    for (const auto& root : m_engine.activeScene().roots()) {
        bl::Object* o = findObject(*root, [](bl::Object& x) {
            return x.compareTag("Player") && x.get<bl::VehicleController>();
        });
        if (o) {
            m_bus = o->get<bl::VehicleController>()->handle<bl::VehicleController>();
            return m_bus.get();
        }
    }
    return nullptr;
}

bl::FollowCamera* InputRouter::followCamera() const {
    for (const auto& root : m_engine.activeScene().roots()) {
        bl::Object* o = findObject(*root, [](bl::Object& x) {
            auto* c = x.get<bl::FollowCamera>();
            return c && c->activeAndEnabled();
        });
        if (o) return o->get<bl::FollowCamera>();
    }
    return nullptr;
}

// Finds a button by what its click does, not by its name: one of its bindings must call the
// operation on a UiManager. Disabled buttons and those under an inactive object are passed over,
// so a null result means the game does not offer that operation at the moment.
bl::Button* InputRouter::flowButton(const char* operation) const {
    auto bound = [operation](bl::Object& o) {
        auto* b = o.get<bl::Button>();
        if (!b || !b->activeAndEnabled()) return false;
        return std::any_of(b->onClick.begin(), b->onClick.end(), [&](const bl::ClickBinding& c) {
            return c.operation == operation && c.target && c.target->className() == "UiManager";
        });
    };
    for (const auto& root : m_engine.activeScene().roots()) {
        if (bl::Object* o = findObject(*root, bound)) return o->get<bl::Button>();
    }
    return nullptr;
}

// Resume is looked for first, so it wins if both buttons are active; with neither, nothing
// happens.
void InputRouter::pressPause() {
    // Escape presses the game's own buttons, so its rules for pausing apply.
    if (bl::Button* resume = flowButton("Resume")) {
        resume->click();
    } else if (bl::Button* pause = flowButton("Pause")) {
        pause->click();
    }
}

// Presses and releases both update the driving flags; the actions after them happen on the press
// alone.
void InputRouter::key(SDL_Keycode key, bool down, UiPainter& painter) {
    // The driving controls' keys as the settings list them, the player's choices included.
    const std::string name = SDL_GetKeyName(key);
    const std::pair<const char*, bool*> driving[] = {{Keys::KeyAccelerate, &m_up},
                                                     {Keys::KeyBrake, &m_down},
                                                     {Keys::KeySteerLeft, &m_left},
                                                     {Keys::KeySteerRight, &m_right},
                                                     {Keys::KeyHandBrake, &m_space}};
    for (const auto& control : ControlsList::kControls) {
        for (const auto& [savedKey, held] : driving) {
            // Compared as text, since two equal names need not share an address.
            if (!control.savedKey || std::string_view(control.savedKey) != savedKey) continue;
            // Either of a control's two keys works it: the first is looked up in the store, the
            // second comes straight from the list.
            if (name == ControlsList::firstKey(m_engine.store(), control) ||
                name == control.keys[1])
                *held = down;
        }
    }
    if (!down) return;
    if (key == SDLK_ESCAPE) pressPause();
    if (key == SDLK_c) {
        if (bl::FollowCamera* camera = followCamera()) camera->NextView();
    }
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) painter.pressFocused();
    if (key == SDLK_TAB) painter.moveFocus((SDL_GetModState() & KMOD_SHIFT) ? -1 : 1);
}

void InputRouter::handle(const SDL_Event& event, UiPainter& painter) {
    bl::Input& input = bl::Input::of(m_engine);
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = event.type == SDL_KEYDOWN;
            std::string name = SDL_GetKeyName(event.key.keysym.sym);
            if (down) {
                // Passed on before the test for typing below, so bl::Input hears of keys typed
                // into a text field too.
                input.pressKey(name);
            } else {
                input.releaseKey(name);
            }
            // While a text field has the keyboard, keys are typing; Tab and Enter still move
            // on to the next field or button, and Escape still pauses.
            const SDL_Keycode sym = event.key.keysym.sym;
            if (painter.typing() && sym != SDLK_ESCAPE && sym != SDLK_TAB && sym != SDLK_RETURN &&
                sym != SDLK_KP_ENTER)
                return;
            // Repeats of a held key are dropped, so holding Escape does not switch between pause
            // and resume; releases go through.
            if (!event.key.repeat || !down) key(event.key.keysym.sym, down, painter);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                input.touchDown(painter.toCanvas(
                    {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the touch is held, as another touchDown at the new place;
            // plain hovering is ignored.
            if (input.touchHeld()) {
                input.touchDown(painter.toCanvas(
                    {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) input.touchUp();
            break;
        // SDL gives a device index in this event but an instance id on removal, which is why the
        // removal below compares ids.
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which))
                m_controllers.push_back(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(m_controllers, [&](SDL_GameController* c) {
                bool gone =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == event.cdevice.which;
                // Closed in the same step that erases it, so fromControllers() never polls a
                // closed pad.
                if (gone) SDL_GameControllerClose(c);
                return gone;
            });
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
            const char* name = SDL_GameControllerGetStringForButton(button);
            // The prefix keeps pad buttons apart from keyboard keys of the same name: button A
            // arrives as "Gamepad a", the key as "A".
            std::string key = std::string("Gamepad ") + (name ? name : "?");
            if (down) {
                input.pressKey(key);
            } else {
                input.releaseKey(key);
            }
            if (!down) break;
            if (button == SDL_CONTROLLER_BUTTON_A) painter.pressFocused();
            if (button == SDL_CONTROLLER_BUTTON_START) pressPause();
            if (button == SDL_CONTROLLER_BUTTON_DPAD_DOWN) painter.moveFocus(1);
            if (button == SDL_CONTROLLER_BUTTON_DPAD_UP) painter.moveFocus(-1);
            break;
        }
        default: break;
    }
}

// Accelerate and brake held together cancel out to 0. Steering stays unset here, because drive()
// fills it in with the eased value.
InputRouter::Controls InputRouter::fromKeys() const {
    Controls c;
    c.throttle = (m_up ? 1.0f : 0.0f) - (m_down ? 1.0f : 0.0f);
    c.handbrake = m_space ? 1.0f : 0.0f;
    return c;
}

// Adds up all open pads, so the totals can pass 1 until drive() clamps them. A right trigger at 1
// with the left at 0.25 makes a throttle of 0.75.
InputRouter::Controls InputRouter::fromControllers() const {
    Controls c;
    for (SDL_GameController* pad : m_controllers) {
        c.steer += axis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        c.throttle += axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) -
                      axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_X)) c.handbrake = 1;
    }
    return c;
}

// The painter gives one held object, so at most one of these applies. The on-screen arrows are
// left to arrowsHeld(), as they need the same easing as the keys.
InputRouter::Controls InputRouter::fromScreen(const UiPainter& painter) const {
    Controls c;
    bl::Object* held = painter.held().get();
    if (!held) return c;
    const std::string& name = held->name();
    if (name == "Accelerate") c.throttle = 1;
    if (name == "Brake") c.throttle = -1;
    if (name == "Steering Wheel") {
        if (auto* widget = held->get<bl::Widget>()) {
            // With x = 100 and a width z = 200 the centre is 200, so holding at 250 steers 0.5.
            // Beyond the rim the value passes 1 and is clamped in drive(); the floor of 1 below
            // avoids dividing by zero.
            float centre = widget->rect.x + widget->rect.z / 2;
            c.steer = (painter.heldAt().x - centre) / std::max(widget->rect.z / 2, 1.0f);
        }
    }
    return c;
}

// Opposite directions cancel out, and the right key together with the right arrow makes 2, clamped
// to 1.
int InputRouter::arrowsHeld(const UiPainter& painter) const {
    int side = (m_right ? 1 : 0) - (m_left ? 1 : 0);
    if (bl::Object* held = painter.held().get()) {
        if (held->name() == "Left") side -= 1;
        if (held->name() == "Right") side += 1;
    }
    return std::clamp(side, -1, 1);
}

// The UiManager's canvas is asked for first, the city mode's only when there is no UiManager. With
// no canvas to ask, the controls count as shown, so the bus can still be driven.
bool InputRouter::controlsShown() const {
    bl::ObjectHandle controls;
    if (UiManager* ui = UiManager::instance.get()) {
        controls = ui->vehicleControlsCanvas;
    } else if (City_Mode_Gameplay* city = City_Mode_Gameplay::current.get()) {
        controls = city->Vehicle_Car_Controls;
    }
    if (!controls) return true;
    return controls->activeInHierarchy();
}

void InputRouter::drive(const UiPainter& painter, double realSeconds) {
    bl::VehicleController* bus = playerBus();
    const float speed = bus ? bus->forwardSpeed() : 0.0f;
    // The easing is updated before the early returns and gets no arrows while the controls are
    // hidden, so it goes on through those frames with the hand off the wheel.
    const bool shown = controlsShown();
    // The keys and the on-screen arrows share one easing, which knows the bus's speed.
    const float eased =
        m_steering.update(shown ? arrowsHeld(painter) : 0, speed, static_cast<float>(realSeconds));
    // Such a bus is left alone: not even zeros are sent to it.
    if (!bus || !bus->acceptsInput) return;
    // While the level hides its controls (an opening, a panel, the sad panel) the keys and
    // pads let go of the bus as a finger would.
    if (!shown) {
        bus->setInput(0, 0, 0, 0);
        return;
    }
    Controls keys = fromKeys(), pads = fromControllers(), screen = fromScreen(painter);
    keys.steer = eased;
    // Sources add up before the clamp: full throttle on the keys with half brake on a pad gives
    // 0.5. The handbrake takes the strongest source instead.
    auto sum = [](float a, float b, float c) { return std::clamp(a + b + c, -1.0f, 1.0f); };
    bus->setInput(sum(keys.throttle, pads.throttle, screen.throttle), 0,
                  sum(keys.steer, pads.steer, screen.steer),
                  std::max({keys.handbrake, pads.handbrake, screen.handbrake}));
}

}  // namespace busline
