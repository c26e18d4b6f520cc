#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <string>

#include "app/desktop/InputRouter.h"
#include "app/desktop/UiPainter.h"
#include "menu/ControlsList.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "support/ModeLevel.h"

namespace busline {
namespace {

SDL_Event keyEvent(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

const ControlsList::Control* row(const std::string& action) {
    for (const auto& c : ControlsList::kControls) {
        if (action == c.action) return &c;
    }
    return nullptr;
}

// The keys the settings show are the keys that drive: each driving row's keys, held through
// the window's input path with the level's controls on screen, move the bus as the row says.
TEST(ControlsList, TheDrivingKeysShownDriveTheBus) {
    using Input = bl::VehicleController::Input;
    const struct {
        const char* action;
        std::function<bool(const Input&)> moves;
    } rows[] = {
        {"Accelerate", [](const Input& i) { return i.throttle > 0; }},
        {"Brake, then reverse", [](const Input& i) { return i.throttle < 0 || i.brake > 0; }},
        {"Steer left", [](const Input& i) { return i.steer < 0; }},
        {"Steer right", [](const Input& i) { return i.steer > 0; }},
        {"Hand brake", [](const Input& i) { return i.handbrake > 0; }},
    };
    ImGui::CreateContext();
    {
        testing::CityLevel level;
        InputRouter router(level.engine);
        UiPainter painter;
        level.start();
        level.ui->vehicleControlsCanvas->setActive(true);
        bl::VehicleController* bus = router.playerBus();
        ASSERT_NE(bus, nullptr);
        for (const auto& r : rows) {
            const ControlsList::Control* shown = row(r.action);
            ASSERT_NE(shown, nullptr) << r.action << " is not in the list";
            for (const char* name : shown->keys) {
                if (!*name) continue;
                const SDL_Keycode key = SDL_GetKeyFromName(name);
                ASSERT_NE(key, SDLK_UNKNOWN) << "no key is called " << name;
                router.handle(keyEvent(key, true), painter);
                router.drive(painter, 0.5);
                EXPECT_TRUE(r.moves(bus->playerInput())) << name << " for " << r.action;
                // Let go long enough for the eased steering to come back to the middle.
                router.handle(keyEvent(key, false), painter);
                router.drive(painter, 3);
            }
        }
    }
    ImGui::DestroyContext();
}

// Every key the list names is one SDL knows by that name, so the list reads as the keyboard
// is labelled; and the settings' two labels are filled as they open.
TEST(ControlsList, EveryKeyShownIsAKeyAndBothLabelsFill) {
    for (const auto& c : ControlsList::kControls) {
        for (const char* name : c.keys) {
            if (!*name) continue;
            EXPECT_NE(SDL_GetKeyFromName(name), SDLK_UNKNOWN) << name << ": " << c.action;
        }
    }
    testing::CityLevel level;
    bl::Object* panel = level.s->create("Window and Controls");
    auto* keyboard = panel->add<bl::Text>();
    auto* gamepad = level.s->create("Gamepad", panel)->add<bl::Text>();
    auto* list = panel->add<ControlsList>();
    list->keyboard = keyboard;
    list->gamepad = gamepad;
    level.start();
    EXPECT_EQ(keyboard->text, ControlsList::keyboardText());
    EXPECT_EQ(gamepad->text, ControlsList::gamepadText());
    EXPECT_NE(keyboard->text.find("\nW / Up: Accelerate"), std::string::npos) << keyboard->text;
    EXPECT_NE(gamepad->text.find("\nRight trigger: Accelerate"), std::string::npos)
        << gamepad->text;
}

}  // namespace
}  // namespace busline
