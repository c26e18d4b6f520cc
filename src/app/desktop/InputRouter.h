#pragma once

#include <SDL.h>

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Handle.h"
#include "platform/vehicle/KeySteering.h"

namespace bl {
class Button;
class Engine;
class FollowCamera;
class VehicleController;
}  // namespace bl

namespace busline {

class UiPainter;

// Turns keys, the mouse and game controllers into the game's input: the pedals and the wheel of
// the bus the player drives, the pause button on Escape, the focused button on Enter, and
// every key and touch reported to bl::Input (the typewriter's skip listens there).
//
// Keys: arrows or WASD throttle, brake (then reverse) and steer (eased by speed, as the
// on-screen arrows are); Space the hand brake; Escape pause (or resume when paused); Enter the
// focused button, Tab the next one; C the camera's next view (chase, high, cab). A controller: the
// left stick steers, the right trigger drives, the left one brakes, X is the hand brake, A
// presses the focused button, Start pauses, the pad moves the focus. On screen, while the
// controls canvas shows, holding the pedal pictures ("Accelerate", "Brake") and the arrows
// ("Left", "Right") or dragging across the "Steering Wheel" drives too. Keys and pads drive
// only while the level shows those controls.
class InputRouter {
public:
    explicit InputRouter(bl::Engine& engine);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // One event from SDL.
    void handle(const SDL_Event& event, UiPainter& painter);
    // Before each frame: the controls, eased over this many real seconds, to the player's bus.
    void drive(const UiPainter& painter, double realSeconds);

    // The player's bus: the active one tagged "Player" with a vehicle controller.
    bl::VehicleController* playerBus();
    // The active button bound to that operation of the level's flow controller, if any.
    bl::Button* flowButton(const char* operation) const;
    // The scene's active follow camera, which C switches to its next view.
    bl::FollowCamera* followCamera() const;
    // Whether the level shows its on-screen driving controls; keys and pads drive only then.
    // A scene without such controls drives freely.
    bool controlsShown() const;

private:
    struct Controls {
        float throttle = 0;
        float brake = 0;
        float steer = 0;
        float handbrake = 0;
    };
    void key(SDL_Keycode key, bool down, UiPainter& painter);
    void pressPause();
    Controls fromKeys() const;
    Controls fromControllers() const;
    Controls fromScreen(const UiPainter& painter) const;
    // -1, 0 or 1: which way the arrow keys and on-screen arrows steer.
    int arrowsHeld(const UiPainter& painter) const;

    bl::Engine& m_engine;
    bl::Handle<bl::VehicleController> m_bus;
    std::vector<SDL_GameController*> m_controllers;
    bool m_up = false, m_down = false, m_left = false, m_right = false, m_space = false;
    bl::KeySteering m_steering;
};

}  // namespace busline
