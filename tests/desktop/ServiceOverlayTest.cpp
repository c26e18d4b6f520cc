/*
 * Checks how the overlay for ads and the consent form shares the window and the input with the
 * game. One test works on banner geometry alone, one feeds the overlay keys while local ad and
 * consent services run on game time, and two run whole ImGui frames through a fixture with a
 * single game button. A request to a service is followed by steps of the engine and of the
 * service's beforeFrame before its result is looked at. The fixture counts presses of the game's
 * button, which shows whether the overlay let the pointer through.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include <memory>

#include "app/desktop/ServiceOverlay.h"
#include "app/desktop/UiPainter.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/consent/LocalConsent.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace busline {
namespace {

using bl::AdPosition;
using bl::AdSize;

// A rectangle here is x, y, width and height, held in a vec4's x, y, z and w, with y growing
// downwards: a top banner has y 0, a bottom one has y + w equal to the window's height.
TEST(ServiceOverlay, BannersSitAtTheirAnchorsInsideTheScreen) {
    // A true flag names an edge or axis the banner must match. A false one leaves it unchecked, so
    // the row for Top does not forbid a left edge at 0.
    struct Case {
        AdPosition position;
        bool left, right, top, bottom, centredX, centredY;
    };
    const Case cases[] = {
        {AdPosition::Top, false, false, true, false, true, false},
        {AdPosition::Bottom, false, false, false, true, true, false},
        {AdPosition::TopLeft, true, false, true, false, false, false},
        {AdPosition::TopRight, false, true, true, false, false, false},
        {AdPosition::BottomLeft, true, false, false, true, false, false},
        {AdPosition::BottomRight, false, true, false, true, false, false},
        {AdPosition::Center, false, false, false, false, true, true},
    };
    for (AdSize size : {AdSize{AdSize::Standard, 0}, AdSize{AdSize::MediumRectangle, 0},
                        AdSize{AdSize::AnchoredAdaptive, 500}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.position)) + " size " +
                         std::to_string(static_cast<int>(size.kind)));
            const glm::vec4 r = ServiceOverlay::bannerRect(size, c.position, {1920, 1080});
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.z, 1920.01f);
            EXPECT_LE(r.y + r.w, 1080.01f);
            if (c.left) {
                EXPECT_FLOAT_EQ(r.x, 0);
            }
            if (c.right) {
                EXPECT_FLOAT_EQ(r.x + r.z, 1920);
            }
            if (c.top) {
                EXPECT_FLOAT_EQ(r.y, 0);
            }
            if (c.bottom) {
                EXPECT_FLOAT_EQ(r.y + r.w, 1080);
            }
            if (c.centredX) {
                EXPECT_FLOAT_EQ(r.x + r.z / 2, 960);
            }
            if (c.centredY) {
                EXPECT_FLOAT_EQ(r.y + r.w / 2, 540);
            }
        }
    }
    // A full-width adaptive banner spans the window; the fixed formats keep their size in
    // pixels whatever the window's, and a window smaller than the banner clips it.
    EXPECT_FLOAT_EQ(
        ServiceOverlay::bannerRect({AdSize::AnchoredAdaptive, 0}, AdPosition::Top, {1280, 720}).z,
        1280);
    for (glm::vec2 window : {glm::vec2(1920, 1080), glm::vec2(1280, 720), glm::vec2(800, 600)}) {
        const glm::vec4 r = ServiceOverlay::bannerRect({AdSize::MediumRectangle, 0},
                                                       AdPosition::BottomLeft, window);
        EXPECT_EQ(glm::vec2(r.z, r.w), glm::vec2(300, 250));
        EXPECT_EQ(glm::vec2(r.x, r.y), glm::vec2(0, window.y - 250));
        const glm::vec4 standard =
            ServiceOverlay::bannerRect({AdSize::Standard, 0}, AdPosition::Top, window);
        EXPECT_EQ(glm::vec2(standard.z, standard.w), glm::vec2(320, 50));
    }
    // The banner's 300 by 250 exceeds 280 by 200 both ways, so centring alone would put its origin
    // at (-10, -25); clipped, it is the whole window.
    const glm::vec4 clipped =
        ServiceOverlay::bannerRect({AdSize::MediumRectangle, 0}, AdPosition::Center, {280, 200});
    EXPECT_EQ(clipped, glm::vec4(0, 0, 280, 200));
}

// Keys go straight to the overlay, so no ImGui context is created. The return value of key tells
// whether the overlay took the key from the game.
TEST(ServiceOverlay, EnterClosesTheAdOnScreenAndAnswersTheConsentForm) {
    bl::Engine engine;
    bl::LocalAdNetwork::Settings adSettings;
    adSettings.closeByItself = false;
    bl::LocalAdNetwork ads(engine, adSettings);
    bl::LocalConsent::Settings consentSettings;
    consentSettings.required = true;
    consentSettings.answer = bl::LocalConsent::Answer::Player;
    bl::LocalConsent consent(engine, consentSettings);
    ServiceOverlay overlay(ads, consent);
    // A step is a tenth of a second of game time, so frames(10) gives the services one second and
    // frames(40) gives them four.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(0.1);
            ads.beforeFrame();
            consent.beforeFrame();
        }
    };
    EXPECT_FALSE(overlay.covering());
    EXPECT_FALSE(overlay.key(SDLK_RETURN)) << "without a panel the key is the game's";

    ads.initialize({});
    frames(10);
    bl::AdId video = 0;
    ads.load(bl::AdFormat::RewardedVideo, "video", {},
             [&](bl::AdId ad, const std::string&) { video = ad; });
    frames(10);
    bool paid = false;
    ads.show(video, [&] { paid = true; });
    frames(1);
    EXPECT_TRUE(overlay.covering());
    EXPECT_TRUE(overlay.key(SDLK_a)) << "the ad keeps every key from the game";
    EXPECT_TRUE(overlay.key(SDLK_RETURN));
    // The reward callback would set paid. Four seconds of frames pass before it is checked, so a
    // reward that came late would be caught too.
    frames(40);
    EXPECT_FALSE(overlay.covering());
    EXPECT_FALSE(paid) << "closed before its end";

    consent.requestInfoUpdate(false, [&](const std::string&) {
        consent.loadAndShowFormIfRequired([](const std::string&) {});
    });
    frames(5);
    ASSERT_TRUE(consent.formShowing());
    EXPECT_TRUE(overlay.covering());
    EXPECT_TRUE(overlay.key(SDLK_ESCAPE));
    // Escape counts as a refusal: the form is gone and the answer stored without another frame.
    EXPECT_FALSE(consent.formShowing());
    EXPECT_EQ(engine.store().describe(bl::LocalConsent::kStatusKey)->text, "declined");
}

// A window's frames as the desktop draws them, over a canvas of one button: the game's widgets
// take the pointer only while nothing covers them and sit below a banner at the top, then the
// overlay paints on top and answers the pointer.
struct GameUnderOverlay {
    static constexpr float kWidth = 960, kHeight = 540;

    GameUnderOverlay(const bl::LocalConsent::Settings& consentSettings, glm::vec4 buttonRect)
        : consent(engine, consentSettings) {
        painter = std::make_unique<UiPainter>();
        ImGui::GetIO().Fonts->Build();
        overlay = std::make_unique<ServiceOverlay>(ads, consent);
        auto scene = std::make_unique<bl::Scene>(engine, "Game", 0);
        bl::Object* canvas = scene->create("Canvas");
        canvas->add<bl::Canvas>();
        bl::Object* o = scene->create("Button", canvas);
        o->add<bl::Image>()->rect = buttonRect;
        auto* button = o->add<bl::Button>();
        button->rect = buttonRect;
        button->addListener([this] { ++pressed; });
        engine.setActiveScene(std::move(scene));
        engine.runFrame(0);
        // The network loads nothing before it has started.
        ads.initialize({});
        // Starting takes game time. The loop allows 50 steps of 0.1 s, five seconds in all, so a
        // network that does not start cannot hang the test.
        for (int i = 0; i < 50 && !ads.started(); ++i) {
            engine.runFrame(0.1);
            ads.beforeFrame();
        }
    }
    // The overlay and the painter go before the ImGui context they were made under. Left to the
    // members' own destruction they would outlive it, as that runs after this body.
    ~GameUnderOverlay() {
        overlay.reset();
        painter.reset();
        ImGui::DestroyContext(context);
    }
    // The button's listener points at this object and the destructor frees the ImGui context, so a
    // copy would count presses in the original and free the context twice.
    GameUnderOverlay(const GameUnderOverlay&) = delete;
    GameUnderOverlay& operator=(const GameUnderOverlay&) = delete;

    // A press and a release at a point of the window.
    void tap(glm::vec2 window) {
        // ImGui sees a click as a change of the button between frames, so three are run: the
        // pointer arrives with the button up, presses, then releases. Size, time step and pointer
        // are set by hand, as no platform backend fills them in.
        for (bool down : {false, true, false}) {
            ImGuiIO& io = ImGui::GetIO();
            io.DisplaySize = ImVec2(kWidth, kHeight);
            io.DeltaTime = 1.0f / 60;
            io.MousePos = ImVec2(window.x, window.y);
            io.MouseDown[0] = down;
            ImGui::NewFrame();
            // Whether the overlay covers the game is asked before the overlay paints, so a press
            // that closes the form in this frame still cannot reach the widgets under it.
            painter->paint(engine, {kWidth, kHeight}, !overlay->covering(),
                           overlay->canvasArea({kWidth, kHeight}),
                           overlay->bannerRects({kWidth, kHeight}));
            overlay->paint({kWidth, kHeight});
            ImGui::Render();
        }
    }

    ImGuiContext* context = ImGui::CreateContext();  // first: the painter needs it
    bl::Engine engine;
    bl::LocalAdNetwork ads{engine, {}};
    bl::LocalConsent consent;
    std::unique_ptr<UiPainter> painter;
    std::unique_ptr<ServiceOverlay> overlay;
    int pressed = 0;  // clicks the game's button heard
};

TEST(ServiceOverlay, TheConsentFormTakesThePointerFromTheGameUnderIt) {
    bl::LocalConsent::Settings s;
    s.required = true;
    s.answer = bl::LocalConsent::Answer::Player;
    GameUnderOverlay w(s, {0, 0, 1920, 1080});
    // Canvas points, in a window of half its size.
    auto tap = [&w](glm::vec2 canvas) { w.tap(canvas * (GameUnderOverlay::kWidth / 1920)); };

    tap({100, 100});
    EXPECT_EQ(w.pressed, 1) << "nothing covers the game yet";

    w.consent.requestInfoUpdate(false, [&](const std::string&) {
        w.consent.loadAndShowFormIfRequired([](const std::string&) {});
    });
    for (int i = 0; i < 5; ++i) {
        w.engine.runFrame(0.1);
        w.consent.beforeFrame();
    }
    ASSERT_TRUE(w.consent.formShowing());
    // The first point pressed the button before the form came up. The second lands on the form's
    // accepting choice, as the stored answer shows.
    tap({100, 100});
    tap({1230, 760});
    EXPECT_EQ(w.pressed, 1) << "the game's button under the form hears nothing";
    EXPECT_FALSE(w.consent.formShowing());
    EXPECT_EQ(w.engine.store().describe(bl::LocalConsent::kStatusKey)->text, "accepted");
}

// The banners the menu shows together (the adaptive one at the top, the rectangle at the
// bottom left) push the game's widgets clear of both: the pause button's corner of the canvas
// takes a tap where it is drawn now, and the banners' own pixels give the game nothing.
TEST(ServiceOverlay, TheGameWidgetsKeepClearOfTheBanners) {
    constexpr float kWidth = GameUnderOverlay::kWidth, kHeight = GameUnderOverlay::kHeight;
    // In the half-size window this is x 890 to 960 and y 0 to 60 while no banner moves the canvas.
    const glm::vec4 pause{1780, 0, 140, 120};
    GameUnderOverlay w({}, pause);
    EXPECT_EQ(w.overlay->canvasArea({kWidth, kHeight}), glm::vec4(0, 0, kWidth, kHeight))
        << "no banner yet";

    const bl::AdSize adaptive{bl::AdSize::AnchoredAdaptive, 0};
    bl::AdId banner = w.ads.createBanner("top", adaptive, AdPosition::Top);
    w.ads.loadBanner(banner, {}, [](bool) {});
    w.ads.showBanner(banner);
    bl::AdId corner =
        w.ads.createBanner("corner", {AdSize::MediumRectangle, 0}, AdPosition::BottomLeft);
    w.ads.loadBanner(corner, {}, [](bool) {});
    w.ads.showBanner(corner);
    for (int i = 0; i < 20; ++i) {
        w.engine.runFrame(0.1);
        w.ads.beforeFrame();
    }
    const std::vector<glm::vec4> banners = w.overlay->bannerRects({kWidth, kHeight});
    // An empty list would let the overlap loop below pass without checking anything.
    ASSERT_EQ(banners.size(), 2u);
    // The centre, (480, 270), lies clear of the button and of the corner rectangle, which starts
    // at y 290, so this tap leaves the count at 0.
    w.tap({kWidth / 2, kHeight / 2});  // one frame lays the canvas out
    const glm::vec4 drawn = w.painter->toWindow(pause);
    for (const glm::vec4& b : banners) {
        // Two rectangles overlap when their ranges cross on both axes; the strict comparisons let
        // edges that merely touch pass.
        EXPECT_FALSE(drawn.x < b.x + b.z && b.x < drawn.x + drawn.z && drawn.y < b.y + b.w &&
                     b.y < drawn.y + drawn.w);
    }

    w.tap({kWidth - 5, 5});
    EXPECT_EQ(w.pressed, 0) << "the top banner covers the row the button had";
    w.tap({drawn.x + drawn.z / 2, drawn.y + drawn.w / 2});
    EXPECT_EQ(w.pressed, 1) << "the button where it is drawn now";
}

}  // namespace
}  // namespace busline
