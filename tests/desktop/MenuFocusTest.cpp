#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>

#include "app/desktop/UiPainter.h"
#include "app/headless/GameSession.h"
#include "platform/core/Activation.h"
#include "platform/ui/Button.h"

namespace busline {
namespace {

// The main menu of the real content, painted in a 1280 x 720 window and driven by Enter and
// Tab as a player with a keyboard would.
class MenuFocus : public ::testing::Test {
protected:
    MenuFocus() {
        ImGui::CreateContext();
        painter = std::make_unique<UiPainter>();
        ImGui::GetIO().Fonts->Build();
        SessionSettings settings;
        settings.save = ":memory:";
        settings.content = BUSLINE_CONTENT_DIR;
        session = std::make_unique<GameSession>(settings);
        EXPECT_EQ(session->start(SceneRef::byName("MainMenu")), "");
        frames(5);
    }
    ~MenuFocus() override {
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
        bl::Button* b = painter->focused().get();
        return b ? b->object().path() : "nothing";
    }
    void enter() {
        EXPECT_EQ(painter->pressFocused(), "") << "on " << focused();
        frames(2);
    }
    void tabTo(const std::string& path) {
        for (int i = 0; i < 20 && focused() != path; ++i) {
            painter->moveFocus(1);
            frames(1);
        }
        ASSERT_EQ(focused(), path);
    }

    std::unique_ptr<UiPainter> painter;
    std::unique_ptr<GameSession> session;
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

}  // namespace
}  // namespace busline
