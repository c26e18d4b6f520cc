#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>

#include "app/desktop/UiPainter.h"
#include "app/headless/GameSession.h"
#include "platform/core/Activation.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace busline {
namespace {

// A screen of the real content, painted in a 1280 x 720 window and driven by Enter and Tab as
// a player with a keyboard would.
class ScreenFocus : public ::testing::Test {
protected:
    explicit ScreenFocus(const char* scene = "MainMenu") {
        ImGui::CreateContext();
        painter = std::make_unique<UiPainter>();
        ImGui::GetIO().Fonts->Build();
        SessionSettings settings;
        settings.save = ":memory:";
        settings.content = BUSLINE_CONTENT_DIR;
        session = std::make_unique<GameSession>(settings);
        EXPECT_EQ(session->start(SceneRef::byName(scene)), "");
        frames(5);
    }
    ~ScreenFocus() override {
        painter.reset();
        session.reset();
        ImGui::DestroyContext();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            session->engine().runFrame(1.0 / 60);
            ImGuiIO& io = ImGui::GetIO();
            io.DisplaySize = ImVec2(1280, 720);
            io.DeltaTime = 1.0f / 60;
            io.MousePos = ImVec2(-1, -1);
            ImGui::NewFrame();
            painter->paint(session->engine(), {1280, 720});
            ImGui::Render();
        }
    }
    bl::Button* button(const std::string& path) {
        bl::Object* o = session->engine().activeScene().find(path);
        return o ? o->get<bl::Button>() : nullptr;
    }
    std::string focused() {
        if (bl::InputField* f = painter->focusedField().get()) return f->object().path();
        bl::Button* b = painter->focused().get();
        return b ? b->object().path() : "nothing";
    }
    bool shows(const std::string& path) {
        bl::Object* o = session->engine().activeScene().find(path);
        return o && o->activeInHierarchy();
    }
    // Enter, and the frames a text field takes to start the typing when its turn comes.
    void enter() {
        EXPECT_EQ(painter->pressFocused(), "") << "on " << focused();
        frames(3);
    }
    void tabTo(const std::string& path) {
        for (int i = 0; i < 20 && focused() != path; ++i) {
            painter->moveFocus(1);
            frames(3);
        }
        ASSERT_EQ(focused(), path);
    }

    std::unique_ptr<UiPainter> painter;
    std::unique_ptr<GameSession> session;
};

using MenuFocus = ScreenFocus;

class ProfileFocus : public ScreenFocus {
protected:
    ProfileFocus() : ScreenFocus("Profile") {}
    // Characters typed while the painter draws a frame, as the keyboard delivers them.
    void type(const char* text) {
        ImGui::GetIO().AddInputCharactersUTF8(text);
        frames(2);
    }
};

TEST_F(MenuFocus, LeavingTheGameStartsOnNo) {
    EXPECT_EQ(focused(), "/Menu/Main/Play");
    tabTo("/Menu/Main/Exit");
    enter();
    EXPECT_EQ(focused(), "/Menu/Exit/No");
    enter();
    EXPECT_FALSE(session->engine().activeScene().find("/Menu/Exit")->activeInHierarchy());
    EXPECT_EQ(focused(), "/Menu/Main/Play") << "back on the menu's own first button";
}

// The garage starts on Select; paging to a locked bus with the keyboard leaves the focus on
// ">" (Buy comes up without taking it), and paging back finds Select again.
TEST_F(MenuFocus, TheGarageStartsOnSelectAndPagingKeepsTheFocus) {
    enter();  // Play
    EXPECT_EQ(focused(), "/Menu/Garage/Select");
    tabTo("/Menu/Garage/Next");
    enter();
    ASSERT_TRUE(button("/Menu/Garage/Buy")->object().activeInHierarchy())
        << "the second bus is locked on a new save";
    EXPECT_EQ(focused(), "/Menu/Garage/Next");
    tabTo("/Menu/Garage/Previous");
    enter();
    EXPECT_EQ(focused(), "/Menu/Garage/Previous");
    EXPECT_TRUE(button("/Menu/Garage/Select")->object().activeInHierarchy());

    // Selected, the bus is loaded behind a cover: nothing has the keyboard over it (the coin
    // counter's "+" drawn above it stays unlit), and the mode choice starts on its first mode.
    tabTo("/Menu/Garage/Select");
    enter();
    ASSERT_TRUE(session->engine().activeScene().find("/Menu/Garage/Loading")->activeInHierarchy());
    EXPECT_EQ(focused(), "nothing");
    frames(240);
    EXPECT_EQ(focused(), "/Menu/Mode/City");
}

// In a city level, once the engine runs and the driving controls show, nothing has the
// keyboard: Enter while driving presses no button, the horn's least of all.
class LevelFocus : public ScreenFocus {
protected:
    LevelFocus() : ScreenFocus("City") {}
};

TEST_F(LevelFocus, EnterWhileDrivingPressesNothing) {
    EXPECT_EQ(focused(), "/HUD/Skip") << "the opening's prompt";
    enter();
    EXPECT_EQ(focused(), "/HUD/Engine Start");
    enter();
    frames(200);
    ASSERT_TRUE(shows("/HUD/Controls/Horn"));
    EXPECT_EQ(focused(), "nothing");
    EXPECT_NE(painter->pressFocused(), "");
}

// The name and the age are reached in turn with Tab or Enter and typed into at once; the first
// Enter on Save saves.
TEST_F(ProfileFocus, TheFieldsTakeTheirTurnAndTheFirstEnterOnSaveSaves) {
    enter();  // Male
    ASSERT_TRUE(shows("/Profile/Picture Step/Male Pictures"));
    enter();  // the first picture
    tabTo("/Profile/Picture Step/Next");
    enter();
    ASSERT_TRUE(shows("/Profile/Details"));
    EXPECT_EQ(focused(), "/Profile/Details/Name") << "the panel starts on its first field";
    EXPECT_TRUE(painter->typing());
    type("Ana");
    painter->moveFocus(1);  // Tab
    frames(3);
    EXPECT_EQ(focused(), "/Profile/Details/Age");
    EXPECT_TRUE(painter->typing());
    type("27");
    enter();  // Enter in the last field moves on to Save
    EXPECT_EQ(focused(), "/Profile/Details/Save");
    EXPECT_FALSE(painter->typing()) << "leaving the field ends the typing";
    enter();
    EXPECT_TRUE(shows("/Profile/Summary")) << "saved on the first Enter";
    EXPECT_EQ(session->engine().store().describe("PlayerName")->text, "Ana");
}

}  // namespace
}  // namespace busline
