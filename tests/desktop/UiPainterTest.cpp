#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "app/desktop/UiPainter.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace busline {
namespace {

// A window of half the canvas's size, so every canvas point is at half its value on screen.
constexpr float kWidth = 960, kHeight = 540;

// A canvas of buttons under a Dear ImGui context without a renderer: frames are made and
// thrown away, and the mouse is set by hand.
class UiPainterTest : public ::testing::Test {
protected:
    UiPainterTest() {
        ImGui::CreateContext();
        painter = std::make_unique<UiPainter>();
        ImGui::GetIO().Fonts->Build();
        auto owned = std::make_unique<bl::Scene>(engine, "UI", 0);
        scene = owned.get();
        canvas = scene->create("Canvas");
        canvas->add<bl::Canvas>();
        pending = std::move(owned);
    }
    ~UiPainterTest() override {
        painter.reset();
        ImGui::DestroyContext();
    }

    void start() {
        engine.setActiveScene(std::move(pending));
        engine.runFrame(0);
    }
    bl::Button* button(const std::string& name, glm::vec4 rect, int& clicks,
                       bl::Object* parent = nullptr) {
        bl::Object* o = scene->create(name, parent ? parent : canvas);
        o->add<bl::Image>()->rect = rect;
        auto* b = o->add<bl::Button>();
        b->rect = rect;
        b->addListener([&clicks] { ++clicks; });
        return b;
    }
    // One frame with the mouse at a canvas point, held or not, with banners (window
    // rectangles) over the canvas if any.
    void frame(glm::vec2 canvasPoint, bool down, const std::vector<glm::vec4>& banners = {}) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(kWidth, kHeight);
        io.DeltaTime = 1.0f / 60;
        io.MousePos = ImVec2(canvasPoint.x * kWidth / UiPainter::kCanvasWidth,
                             canvasPoint.y * kHeight / UiPainter::kCanvasHeight);
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        painter->paint(engine, {kWidth, kHeight}, true, glm::vec4(0), banners);
        ImGui::Render();
    }
    void tap(glm::vec2 at) {
        frame(at, false);
        frame(at, true);
        frame(at, false);
    }

    bl::Engine engine;
    std::unique_ptr<UiPainter> painter;
    std::unique_ptr<bl::Scene> pending;
    bl::Scene* scene = nullptr;
    bl::Object* canvas = nullptr;
};

TEST_F(UiPainterTest, ATapClicksTheTopmostButtonUnderIt) {
    int below = 0, above = 0, label = 0;
    button("Below", {100, 100, 400, 200}, below);
    button("Above", {300, 100, 400, 200}, above);
    // A button's label (a child without a picture) lets the tap through to its button.
    bl::Button* parent = button("Parent", {1000, 600, 300, 100}, label);
    scene->create("Label", &parent->object());
    start();

    tap({200, 150});
    tap({400, 150});  // where both are, the later one is on top
    tap({1100, 650});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(label, 1);
}

TEST_F(UiPainterTest, PanelsGroupsAndCanvasOrderDecideWhoTakesTheTap) {
    int covered = 0, onPanel = 0, inDeadGroup = 0, onTopCanvas = 0;
    button("Covered", {100, 100, 300, 100}, covered);
    // A full-screen panel drawn later covers the button; its own button takes taps.
    bl::Object* panel = scene->create("Panel", canvas);
    panel->add<bl::Image>()->rect = {0, 0, 1920, 1080};
    button("On Panel", {800, 500, 300, 100}, onPanel, panel);
    bl::Object* group = scene->create("Group", panel);
    group->add<bl::CanvasGroup>()->interactable = false;
    button("In Dead Group", {800, 700, 300, 100}, inDeadGroup, group);
    // A canvas of a higher sorting order, made earlier, is still drawn above.
    bl::Object* top = scene->create("Top Canvas");
    top->add<bl::Canvas>()->sortingOrder = 5;
    button("On Top Canvas", {800, 500, 300, 100}, onTopCanvas, top);
    start();

    tap({200, 150});
    tap({900, 750});
    tap({900, 550});
    EXPECT_EQ(covered, 0) << "under the panel";
    EXPECT_EQ(inDeadGroup, 0) << "its group takes no input";
    EXPECT_EQ(onTopCanvas, 1);
    EXPECT_EQ(onPanel, 0) << "under the higher canvas";
}

TEST_F(UiPainterTest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    int a = 0, b = 0;
    button("A", {100, 100, 300, 100}, a);
    button("B", {600, 100, 300, 100}, b)->interactable = false;
    start();

    frame({200, 150}, true);
    frame({1500, 900}, false);  // dragged off before letting go
    tap({700, 150});            // not interactable
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(UiPainterTest, DraggingASliderMovesItsValueAcrossItsRange) {
    bl::Object* o = scene->create("Volume", canvas);
    auto* slider = o->add<bl::Slider>();
    slider->rect = {400, 500, 1000, 40};
    slider->minValue = 0;
    slider->maxValue = 10;
    start();

    frame({400, 520}, true);
    frame({650, 520}, true);
    EXPECT_FLOAT_EQ(slider->value, 2.5f);
    frame({1900, 520}, true);
    EXPECT_FLOAT_EQ(slider->value, 10) << "held past its end";
    frame({1900, 520}, false);
}

TEST_F(UiPainterTest, EnterPressesTheFocusedButtonOfTheTopPanelAndTabMovesOn) {
    int pause = 0, behind = 0, resume = 0, restart = 0;
    bl::Button* pauseButton = button("Pause", {1780, 20, 110, 110}, pause);
    bl::ClickBinding binding;
    binding.operation = "Pause";
    pauseButton->onClick.push_back(binding);
    button("Behind", {100, 100, 300, 100}, behind);
    bl::Object* panel = scene->create("Paused", canvas);
    panel->add<bl::Image>()->rect = {0, 0, 1920, 1080};
    button("Resume", {760, 280, 400, 90}, resume, panel);
    button("Restart", {760, 390, 400, 90}, restart, panel);
    start();
    frame({0, 0}, false);

    EXPECT_EQ(painter->pressFocused(), "");
    painter->moveFocus(1);
    frame({0, 0}, false);
    EXPECT_EQ(painter->pressFocused(), "");
    painter->moveFocus(1);  // round to the first again
    frame({0, 0}, false);
    EXPECT_EQ(painter->pressFocused(), "");
    EXPECT_EQ(resume, 2);
    EXPECT_EQ(restart, 1);
    EXPECT_EQ(behind + pause, 0) << "hidden by the panel, or Escape's to press";

    // Back on the bare HUD, a button that was only covered does not take the keyboard.
    panel->setActive(false);
    frame({0, 0}, false);
    EXPECT_EQ(painter->focused().get(), nullptr);
    EXPECT_NE(painter->pressFocused(), "");
    EXPECT_EQ(behind, 0);

    // The panel's buttons come up again: the first of them takes the keyboard.
    panel->setActive(true);
    frame({0, 0}, false);
    EXPECT_EQ(painter->focused().get(), scene->find("/Canvas/Paused/Resume")->get<bl::Button>());
}

// The garage's loading cover leaves the keyboard nothing, not even the coin counter drawn above
// it; once it goes it leaves the mode choice, whose buttons were there under it all along:
// Enter is the mode choice's first button's, not the counter's.
TEST_F(UiPainterTest, APanelUncoveredGivesTheKeyboardToItsOwnFirstButton) {
    int city = 0, plus = 0;
    bl::Object* modes = scene->create("Mode", canvas);
    modes->add<bl::Image>()->rect = {0, 0, 1920, 1080};
    button("City", {260, 360, 320, 300}, city, modes);
    // The cover lies in the garage, which has gone under it; the counter is drawn above both.
    bl::Object* garage = scene->create("Garage", canvas);
    bl::Object* cover = scene->create("Loading", garage);
    cover->add<bl::Image>()->rect = {0, 0, 1920, 1080};
    button("Plus", {1780, 190, 60, 60}, plus);
    start();
    frame({0, 0}, false);
    EXPECT_EQ(painter->focused().get(), nullptr) << "no highlight over the cover";
    painter->moveFocus(1);
    frame({0, 0}, false);
    EXPECT_NE(painter->pressFocused(), "");
    EXPECT_EQ(plus, 0);

    cover->setActive(false);
    frame({0, 0}, false);
    EXPECT_EQ(painter->focused().get(), scene->find("/Canvas/Mode/City")->get<bl::Button>());
    EXPECT_EQ(painter->pressFocused(), "");
    EXPECT_EQ(city, 1);
    EXPECT_EQ(plus, 0);
}

// The garage: a button that comes up on the panel (Buy, for a locked bus) takes nothing from
// the button the player moved to; when the focused one goes, the panel's first open one
// has it.
TEST_F(UiPainterTest, OnAPanelTheFocusStaysWhereThePlayerPutIt) {
    int select = 0, buy = 0, next = 0;
    bl::Object* garage = scene->create("Garage", canvas);
    garage->add<bl::Image>()->rect = {0, 0, 1920, 1080};
    bl::Button* selectButton = button("Select", {760, 880, 400, 120}, select, garage);
    bl::Button* buyButton = button("Buy", {560, 880, 380, 120}, buy, garage);
    buyButton->object().setActive(false);
    bl::Button* nextButton = button("Next", {1640, 470, 160, 140}, next, garage);
    start();
    frame({0, 0}, false);
    EXPECT_EQ(painter->focused().get(), selectButton);
    painter->moveFocus(1);
    frame({0, 0}, false);
    ASSERT_EQ(painter->focused().get(), nextButton);

    // A locked bus: Select goes, Buy comes up in its place.
    selectButton->object().setActive(false);
    buyButton->object().setActive(true);
    frame({0, 0}, false);
    EXPECT_EQ(painter->focused().get(), nextButton);
    EXPECT_EQ(painter->pressFocused(), "");
    EXPECT_EQ(next, 1);
    EXPECT_EQ(buy, 0);

    // The focused button goes: the panel's first open button takes the keyboard.
    nextButton->object().setActive(false);
    frame({0, 0}, false);
    EXPECT_EQ(painter->focused().get(), buyButton);
}

// A control with a key of its own (the horn's H) comes up with the driving controls and takes
// no keyboard: Enter while driving presses nothing.
TEST_F(UiPainterTest, AControlWithAKeyOfItsOwnIsNoPrompt) {
    int horn = 0;
    bl::Object* controls = scene->create("Controls", canvas);
    controls->setActive(false);
    button("Horn", {1500, 620, 140, 110}, horn, controls)->navigable = false;
    start();
    frame({0, 0}, false);
    controls->setActive(true);
    frame({0, 0}, false);
    EXPECT_EQ(painter->focused().get(), nullptr);
    painter->moveFocus(1);
    EXPECT_NE(painter->pressFocused(), "");
    EXPECT_EQ(horn, 0);
    tap({1570, 675});
    EXPECT_EQ(horn, 1) << "the pointer still presses it";
}

// Should a banner lie over a button all the same, the button takes neither a tap there nor
// the keyboard; the panel's other button has it.
TEST_F(UiPainterTest, AButtonUnderABannerTakesNoTapAndNoFocus) {
    int under = 0, clear = 0;
    bl::Object* paused = scene->create("Paused", canvas);
    paused->add<bl::Image>()->rect = {0, 0, 1920, 1080};
    button("Resume", {0, 880, 400, 200}, under, paused);
    bl::Button* restart = button("Restart", {760, 390, 400, 90}, clear, paused);
    start();
    // The bottom-left corner of the window, as a 300 x 250 banner lies in a 960 x 540 one.
    const std::vector<glm::vec4> banner{{0, kHeight - 250, 300, 250}};
    frame({1000, 0}, false, banner);
    EXPECT_EQ(painter->focused().get(), restart);
    for (int step = 0; step < 3; ++step) {
        painter->moveFocus(1);
        frame({1000, 0}, false, banner);
        EXPECT_EQ(painter->focused().get(), restart) << "Tab never lands under the banner";
    }
    for (bool down : {false, true, false})
        frame({200, 980}, down, banner);  // in the window, (100, 490): on the banner
    EXPECT_EQ(under, 0);
}

TEST_F(UiPainterTest, APanelSmallerThanTheScreenKeepsThePointerAndTheKeyboard) {
    int menu = 0, inside = 0, topBar = 0;
    button("Menu Button", {100, 100, 300, 100}, menu);
    bl::Object* settings = scene->create("Settings", canvas);
    settings->add<bl::Image>()->rect = {460, 140, 1000, 800};
    button("Back", {760, 790, 400, 110}, inside, settings);
    start();
    frame({0, 0}, false);

    tap({200, 150});  // outside the panel, on a button it does not cover
    EXPECT_EQ(menu, 0);
    painter->moveFocus(1);
    frame({0, 0}, false);
    EXPECT_EQ(painter->pressFocused(), "");
    EXPECT_EQ(inside, 1) << "Tab goes round the panel's one button";
    EXPECT_EQ(menu, 0);

    // Drawn above the panel, it stays in reach (the menu's coin counter).
    button("Plus", {1780, 30, 60, 60}, topBar);
    frame({0, 0}, false);
    tap({1800, 50});
    EXPECT_EQ(topBar, 1);

    settings->setActive(false);
    tap({200, 150});
    EXPECT_EQ(menu, 1) << "closed, the panel lets the pointer through again";
}

TEST_F(UiPainterTest, OnTheHudOnlyTheNextPromptTakesTheKeyboard) {
    int skip = 0, started = 0;
    bl::Button* skipButton = button("Skip", {1660, 960, 220, 90}, skip);
    start();
    frame({0, 0}, false);
    EXPECT_EQ(painter->focused().get(), skipButton) << "the opening's prompt";

    // The engine button comes up beside the skip button, takes the keyboard, and goes.
    bl::Button* engineButton = button("Engine Start", {810, 800, 300, 120}, started);
    frame({0, 0}, false);
    EXPECT_EQ(painter->focused().get(), engineButton);
    EXPECT_EQ(painter->pressFocused(), "");
    engineButton->object().setActive(false);
    frame({0, 0}, false);
    EXPECT_EQ(painter->focused().get(), nullptr) << "driving: Enter presses nothing";
    painter->moveFocus(1);
    EXPECT_NE(painter->pressFocused(), "");
    EXPECT_EQ(skip, 0);
    EXPECT_EQ(started, 1);

    // The camera's view button has C, as the pause button has Escape: coming up, it is no prompt.
    int views = 0;
    bl::ClickBinding nextView;
    nextView.operation = "NextView";
    button("View", {1780, 150, 110, 80}, views)->onClick.push_back(nextView);
    frame({0, 0}, false);
    EXPECT_EQ(painter->focused().get(), nullptr);
    EXPECT_NE(painter->pressFocused(), "");
    EXPECT_EQ(views, 0);
}

TEST_F(UiPainterTest, AnImageTurnsAboutItsPivot) {
    // A needle standing up from its foot at (1000, 600), turned a quarter anticlockwise, lies
    // to the left of its foot.
    bl::Object* o = scene->create("Needle", canvas);
    auto* needle = o->add<bl::Image>();
    needle->rect = {990, 400, 20, 200};
    needle->pivot = {0.5f, 1.0f};
    o->setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    start();
    frame({0, 0}, false);

    const ImDrawList* list = ImGui::GetBackgroundDrawList();
    ASSERT_GT(list->VtxBuffer.Size, 0);
    ImVec2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
    for (const ImDrawVert& v : list->VtxBuffer) {
        lo = ImVec2(std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y));
        hi = ImVec2(std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y));
    }
    // In window pixels (half the canvas): from x 400 to 500, y 295 to 305.
    EXPECT_NEAR(lo.x, 400, 1);
    EXPECT_NEAR(hi.x, 500, 1);
    EXPECT_NEAR(lo.y, 295, 1);
    EXPECT_NEAR(hi.y, 305, 1);
}

}  // namespace
}  // namespace busline
