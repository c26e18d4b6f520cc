#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <string>

#include "app/desktop/InputRouter.h"
#include "app/desktop/UiPainter.h"
#include "menu/ControlsList.h"
#include "platform/input/Input.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/FollowCamera.h"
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

// The city level's own pause and resume buttons, bound as the scene binds them.
class InputRouterTest : public ::testing::Test {
protected:
    InputRouterTest() {
        // The painter needs a live ImGui context, so the context is made first here and destroyed
        // last in the destructor.
        ImGui::CreateContext();
        painter = std::make_unique<UiPainter>();
        pauseButton = bound("Pause Button", level.hud, "Pause");
        resumeButton = bound("Resume Button", level.ui->pauseGame.get(), "Resume");
        level.start();
    }
    ~InputRouterTest() override {
        painter.reset();
        ImGui::DestroyContext();
    }
    // The parent decides when the button can be found: under the pause panel it is out of the
    // router's reach while that panel is closed.
    bl::Button* bound(const std::string& name, bl::Object* parent, const char* operation) {
        bl::Object* o = level.s->create(name, parent);
        auto* b = bl::Registry::attach<bl::Button>(*o);
        bl::ClickBinding binding;
        binding.target = level.ui->handle<UiManager>();
        binding.operation = operation;
        b->onClick.push_back(binding);
        return b;
    }
    // A press and its release within the same frame, as no runFrame comes between them.
    void key(SDL_Keycode k) {
        router.handle(keyEvent(k, true), *painter);
        router.handle(keyEvent(k, false), *painter);
    }

    testing::CityLevel level;
    InputRouter router{level.engine};
    std::unique_ptr<UiPainter> painter;
    bl::Button* pauseButton = nullptr;
    bl::Button* resumeButton = nullptr;
};

TEST_F(InputRouterTest, EscapePressesThePauseButtonThenTheResumeButton) {
    EXPECT_EQ(router.flowButton("Pause"), pauseButton);
    EXPECT_EQ(router.flowButton("Resume"), nullptr) << "the pause panel is closed";

    key(SDLK_ESCAPE);
    EXPECT_TRUE(level.active(level.ui->pauseGame));
    EXPECT_EQ(level.engine.timeScale(), 0);

    // The same key now means the opposite: with the panel open the router finds the Resume button,
    // and the time scale goes from 0 back to 1.
    key(SDLK_ESCAPE);
    EXPECT_FALSE(level.active(level.ui->pauseGame));
    EXPECT_EQ(level.engine.timeScale(), 1);
}

TEST_F(InputRouterTest, KeysReachTheGamesInputByName) {
    router.handle(keyEvent(SDLK_SPACE, true), *painter);
    bl::Input& input = bl::Input::of(level.engine);
    EXPECT_TRUE(input.keyPressedThisFrame("Space"));
    EXPECT_TRUE(input.anyPressThisFrame());
    level.engine.runFrame(0.1);
    EXPECT_TRUE(input.keyHeld("Space"));
    EXPECT_FALSE(input.anyPressThisFrame()) << "a press is news for one frame";
    router.handle(keyEvent(SDLK_SPACE, false), *painter);
    EXPECT_FALSE(input.anyHeld());
}

TEST_F(InputRouterTest, ThePlayersBusIsTheActiveOneTaggedPlayer) {
    bl::VehicleController* bus = router.playerBus();
    ASSERT_NE(bus, nullptr);
    EXPECT_TRUE(bus->object().activeInHierarchy());
    EXPECT_TRUE(bus->object().compareTag("Player"));
    // The next call has to look again; a bus remembered from the first call would be returned
    // here.
    bus->object().setActive(false);
    EXPECT_NE(router.playerBus(), bus);
}

// The keys drive only while the level shows its on-screen controls: hidden (the opening, the
// sad panel, a panel), a held key lets go of the bus, and it drives again once they show.
TEST_F(InputRouterTest, DrivingKeysFollowTheOnScreenControls) {
    bl::VehicleController* bus = router.playerBus();
    ASSERT_NE(bus, nullptr);
    ASSERT_FALSE(level.active(level.ui->vehicleControlsCanvas));
    router.handle(keyEvent(SDLK_w, true), *painter);
    router.handle(keyEvent(SDLK_d, true), *painter);
    router.drive(*painter, 0.5);
    EXPECT_EQ(bus->playerInput().throttle, 0);
    EXPECT_EQ(bus->playerInput().steer, 0);

    level.ui->vehicleControlsCanvas->setActive(true);
    router.drive(*painter, 0.5);
    EXPECT_EQ(bus->playerInput().throttle, 1);
    EXPECT_GT(bus->playerInput().steer, 0);

    level.ui->vehicleControlsCanvas->setActive(false);
    router.drive(*painter, 0.1);
    EXPECT_EQ(bus->playerInput().throttle, 0) << "the key is still held";
    EXPECT_EQ(bus->playerInput().steer, 0);
}

// The keys the settings list are the keys that drive: each driving row's keys, held with the
// level's controls on screen, move the bus as the row says; and every key the list names is
// one SDL knows by that name.
TEST_F(InputRouterTest, TheDrivingKeysTheSettingsListDriveTheBus) {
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
    level.ui->vehicleControlsCanvas->setActive(true);
    bl::VehicleController* bus = router.playerBus();
    ASSERT_NE(bus, nullptr);
    for (const auto& r : rows) {
        const ControlsList::Control* shown = nullptr;
        for (const auto& c : ControlsList::kControls) {
            if (std::string(c.action) == r.action) shown = &c;
        }
        ASSERT_NE(shown, nullptr) << r.action << " is not in the list";
        for (const char* name : shown->keys) {
            if (!*name) continue;
            const SDL_Keycode k = SDL_GetKeyFromName(name);
            ASSERT_NE(k, SDLK_UNKNOWN) << "no key is called " << name;
            router.handle(keyEvent(k, true), *painter);
            router.drive(*painter, 0.5);
            EXPECT_TRUE(r.moves(bus->playerInput())) << name << " for " << r.action;
            // Let go long enough for the eased steering to come back to the middle.
            router.handle(keyEvent(k, false), *painter);
            router.drive(*painter, 3);
        }
    }
    for (const auto& c : ControlsList::kControls) {
        for (const char* name : c.keys) {
            if (!*name) continue;
            EXPECT_NE(SDL_GetKeyFromName(name), SDLK_UNKNOWN) << name << ": " << c.action;
        }
    }
}

// A driving key the player changed drives in place of the old one; the arrow stays.
TEST_F(InputRouterTest, AChangedDrivingKeyDrivesInPlaceOfTheOldOne) {
    level.engine.store().writeText("KeyAccelerate", "K");
    level.ui->vehicleControlsCanvas->setActive(true);
    bl::VehicleController* bus = router.playerBus();
    ASSERT_NE(bus, nullptr);
    const struct {
        SDL_Keycode key;
        float throttle;
    } keys[] = {{SDLK_w, 0}, {SDLK_k, 1}, {SDLK_UP, 1}};
    for (const auto& k : keys) {
        router.handle(keyEvent(k.key, true), *painter);
        router.drive(*painter, 0.5);
        EXPECT_EQ(bus->playerInput().throttle, k.throttle) << SDL_GetKeyName(k.key);
        router.handle(keyEvent(k.key, false), *painter);
        router.drive(*painter, 0.5);
    }
}

TEST_F(InputRouterTest, CSwitchesTheFollowCamerasView) {
    auto* camera = bl::Registry::attach<bl::FollowCamera>(*level.s->create("Follow Camera"));
    ASSERT_EQ(router.followCamera(), camera);
    // The views form a ring of four, so the fourth press comes back to 0, the value the last check
    // expects to find untouched.
    for (int view : {1, 2, 3, 0}) {
        key(SDLK_c);
        EXPECT_EQ(camera->view, view);
    }
    camera->setEnabled(false);
    EXPECT_EQ(router.followCamera(), nullptr) << "a switched-off camera takes no key";
    key(SDLK_c);
    EXPECT_EQ(camera->view, 0);
}

}  // namespace
}  // namespace busline
