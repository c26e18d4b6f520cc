#include <gtest/gtest.h>

#include "menu/WindowChoice.h"
#include "platform/store/MemoryKeyStore.h"
#include "platform/ui/Text.h"
#include "services/ServiceWorld.h"

namespace busline {
namespace {

using Setting = WindowChoice::Setting;

// The player's choices in the order they make them, each kept in the save at once: a size
// asks for a window, fullscreen keeps the size for later, and a value not offered changes
// nothing.
TEST(WindowChoice, TheSaveKeepsTheWindowLastChosen) {
    testing::ServiceWorld w;
    bl::Object* row = w.engine.activeScene().create("Window and Controls");
    auto* label = row->add<bl::Text>();
    auto* choice = row->add<WindowChoice>();
    choice->label = label;
    w.run(testing::ServiceWorld::kFrame);
    EXPECT_EQ(label->text, "Display\nFullscreen");
    EXPECT_EQ(WindowChoice::setting(w.engine.store()), (Setting{true, 1280, 720}));

    const struct {
        const char* step;
        void (WindowChoice::*operation)(int);
        int argument;
        Setting setting;
        const char* label;
    } steps[] = {
        {"a window",
         &WindowChoice::ChooseFullscreen,
         0,
         {false, 1280, 720},
         "Display\nWindow 1280 x 720"},
        {"a larger one",
         &WindowChoice::ChooseSize,
         1600,
         {false, 1600, 900},
         "Display\nWindow 1600 x 900"},
        {"fullscreen",
         &WindowChoice::ChooseFullscreen,
         1,
         {true, 1600, 900},
         "Display\nFullscreen"},
        {"a size from fullscreen",
         &WindowChoice::ChooseSize,
         1920,
         {false, 1920, 1080},
         "Display\nWindow 1920 x 1080"},
        {"a width not offered",
         &WindowChoice::ChooseSize,
         1366,
         {false, 1920, 1080},
         "Display\nWindow 1920 x 1080"},
        {"no such display",
         &WindowChoice::ChooseFullscreen,
         2,
         {false, 1920, 1080},
         "Display\nWindow 1920 x 1080"},
    };
    for (const auto& s : steps) {
        (choice->*s.operation)(s.argument);
        EXPECT_EQ(WindowChoice::setting(w.engine.store()), s.setting) << s.step;
        EXPECT_EQ(label->text, s.label) << s.step;
    }
}

// A save edited by hand (or from another version) opens the game all the same: a size that
// is not offered counts as none, and any fullscreen value but 0 is fullscreen.
TEST(WindowChoice, AStoredSizeThatIsNotOfferedGivesTheFirstOne) {
    const struct {
        int fullscreen, width, height;
        Setting setting;
    } saves[] = {
        {0, 1600, 900, {false, 1600, 900}},   {0, 1600, 1080, {false, 1280, 720}},
        {0, -1600, -900, {false, 1280, 720}}, {0, 0, 0, {false, 1280, 720}},
        {7, 1920, 1080, {true, 1920, 1080}},  {-1, 800, 600, {true, 1280, 720}},
    };
    for (const auto& s : saves) {
        bl::MemoryKeyStore store;
        store.writeInt("WindowFullscreen", s.fullscreen);
        store.writeInt("WindowWidth", s.width);
        store.writeInt("WindowHeight", s.height);
        EXPECT_EQ(WindowChoice::setting(store), s.setting)
            << s.fullscreen << ' ' << s.width << 'x' << s.height;
    }
}

// F11 in the window is a choice too: the next start opens as it left.
TEST(WindowChoice, TheDesktopsToggleIsKeptWithTheSize) {
    bl::MemoryKeyStore store;
    store.writeInt("WindowWidth", 1600);
    store.writeInt("WindowHeight", 900);
    WindowChoice::storeFullscreen(store, false);
    EXPECT_EQ(WindowChoice::setting(store), (Setting{false, 1600, 900}));
    WindowChoice::storeFullscreen(store, true);
    EXPECT_EQ(WindowChoice::setting(store), (Setting{true, 1600, 900}));
}

}  // namespace
}  // namespace busline
