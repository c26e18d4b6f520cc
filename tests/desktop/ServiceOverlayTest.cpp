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

TEST(ServiceOverlay, BannersSitAtTheirAnchorsInsideTheScreen) {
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
            const glm::vec4 r = ServiceOverlay::bannerRect(size, c.position);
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
    // A full-width adaptive banner spans the screen; a rectangle is taller than a banner.
    EXPECT_FLOAT_EQ(ServiceOverlay::bannerRect({AdSize::AnchoredAdaptive, 0}, AdPosition::Top).z,
                    1920);
    EXPECT_GT(ServiceOverlay::bannerRect({AdSize::MediumRectangle, 0}, AdPosition::Top).w,
              ServiceOverlay::bannerRect({AdSize::Standard, 0}, AdPosition::Top).w);
}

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
        for (int i = 0; i < 50 && !ads.started(); ++i) {
            engine.runFrame(0.1);
            ads.beforeFrame();
        }
    }
    ~GameUnderOverlay() {
        overlay.reset();
        painter.reset();
        ImGui::DestroyContext(context);
    }
    GameUnderOverlay(const GameUnderOverlay&) = delete;
    GameUnderOverlay& operator=(const GameUnderOverlay&) = delete;

    // A press and a release at a point of the window.
    void tap(glm::vec2 window) {
        for (bool down : {false, true, false}) {
            ImGuiIO& io = ImGui::GetIO();
            io.DisplaySize = ImVec2(kWidth, kHeight);
            io.DeltaTime = 1.0f / 60;
            io.MousePos = ImVec2(window.x, window.y);
            io.MouseDown[0] = down;
            ImGui::NewFrame();
            painter->paint(engine, {kWidth, kHeight}, !overlay->covering(),
                           overlay->topInset({kWidth, kHeight}));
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
    tap({100, 100});
    tap({1230, 760});
    EXPECT_EQ(w.pressed, 1) << "the game's button under the form hears nothing";
    EXPECT_FALSE(w.consent.formShowing());
    EXPECT_EQ(w.engine.store().describe(bl::LocalConsent::kStatusKey)->text, "accepted");
}

// A banner at the top pushes the game's widgets below it: the clock and the pause button along
// the top of the canvas stay in sight and take taps under the banner's edge, and the banner's
// own rows give the game nothing.
TEST(ServiceOverlay, TheGameWidgetsKeepClearOfTheTopBanner) {
    constexpr float kWidth = GameUnderOverlay::kWidth, kHeight = GameUnderOverlay::kHeight;
    GameUnderOverlay w({}, {1780, 0, 140, 120});  // the pause button's place
    EXPECT_EQ(w.overlay->topInset({kWidth, kHeight}), 0) << "no banner yet";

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
    ASSERT_EQ(w.ads.visibleBanners().size(), 2u);
    const float inset = w.overlay->topInset({kWidth, kHeight});
    EXPECT_FLOAT_EQ(inset, ServiceOverlay::bannerRect(adaptive, AdPosition::Top).w / 2)
        << "the top banner alone counts, at the window's scale";

    w.tap({1850 / 2.0f, inset / 2});
    EXPECT_EQ(w.pressed, 0) << "the banner covers the row the button had";
    w.tap({1850 / 2.0f, inset + 10});
    EXPECT_EQ(w.pressed, 1) << "the button sits just under the banner";
}

}  // namespace
}  // namespace busline
