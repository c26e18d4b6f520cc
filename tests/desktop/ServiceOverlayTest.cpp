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

// The window's order: the game's widgets take the pointer only while nothing covers them, then
// the overlay paints on top and answers it.
TEST(ServiceOverlay, TheConsentFormTakesThePointerFromTheGameUnderIt) {
    constexpr float kWidth = 960, kHeight = 540;
    ImGui::CreateContext();
    {
        bl::Engine engine;
        bl::LocalAdNetwork ads(engine, {});
        bl::LocalConsent::Settings s;
        s.required = true;
        s.answer = bl::LocalConsent::Answer::Player;
        bl::LocalConsent consent(engine, s);
        UiPainter painter;
        ImGui::GetIO().Fonts->Build();
        ServiceOverlay overlay(ads, consent);

        auto scene = std::make_unique<bl::Scene>(engine, "Title", 0);
        bl::Object* canvas = scene->create("Canvas");
        canvas->add<bl::Canvas>();
        bl::Object* start = scene->create("Start", canvas);
        const glm::vec4 everywhere{0, 0, 1920, 1080};
        start->add<bl::Image>()->rect = everywhere;
        auto* button = start->add<bl::Button>();
        button->rect = everywhere;
        int pressed = 0;
        button->addListener([&] { ++pressed; });
        engine.setActiveScene(std::move(scene));
        engine.runFrame(0);

        auto frame = [&](glm::vec2 at, bool down) {
            ImGuiIO& io = ImGui::GetIO();
            io.DisplaySize = ImVec2(kWidth, kHeight);
            io.DeltaTime = 1.0f / 60;
            io.MousePos = ImVec2(at.x * kWidth / 1920, at.y * kHeight / 1080);
            io.MouseDown[0] = down;
            ImGui::NewFrame();
            const bool covered = overlay.covering();
            painter.paint(engine, {kWidth, kHeight}, !covered);
            overlay.paint({kWidth, kHeight});
            ImGui::Render();
        };
        auto tap = [&](glm::vec2 at) {
            frame(at, false);
            frame(at, true);
            frame(at, false);
        };

        tap({100, 100});
        EXPECT_EQ(pressed, 1) << "nothing covers the game yet";

        consent.requestInfoUpdate(false, [&](const std::string&) {
            consent.loadAndShowFormIfRequired([](const std::string&) {});
        });
        for (int i = 0; i < 5; ++i) {
            engine.runFrame(0.1);
            consent.beforeFrame();
        }
        ASSERT_TRUE(consent.formShowing());
        tap({100, 100});
        tap({1230, 760});
        EXPECT_EQ(pressed, 1) << "the game's button under the form hears nothing";
        EXPECT_FALSE(consent.formShowing());
        EXPECT_EQ(engine.store().describe(bl::LocalConsent::kStatusKey)->text, "accepted");
    }
    ImGui::DestroyContext();
}

// A banner at the top pushes the game's widgets below it: the clock and the pause button along
// the top of the canvas stay in sight and take taps under the banner's edge, and the banner's
// own rows give the game nothing.
TEST(ServiceOverlay, TheGameWidgetsKeepClearOfTheTopBanner) {
    constexpr float kWidth = 960, kHeight = 540;
    ImGui::CreateContext();
    {
        bl::Engine engine;
        bl::LocalAdNetwork ads(engine, {});
        bl::LocalConsent consent(engine, {});
        UiPainter painter;
        ImGui::GetIO().Fonts->Build();
        ServiceOverlay overlay(ads, consent);

        auto scene = std::make_unique<bl::Scene>(engine, "Level", 0);
        bl::Object* canvas = scene->create("Canvas");
        canvas->add<bl::Canvas>();
        bl::Object* pause = scene->create("Pause", canvas);
        const glm::vec4 topRow{1780, 0, 140, 120};
        pause->add<bl::Image>()->rect = topRow;
        auto* button = pause->add<bl::Button>();
        button->rect = topRow;
        int pressed = 0;
        button->addListener([&] { ++pressed; });
        engine.setActiveScene(std::move(scene));
        engine.runFrame(0);

        auto tap = [&](glm::vec2 window) {
            for (bool down : {false, true, false}) {
                ImGuiIO& io = ImGui::GetIO();
                io.DisplaySize = ImVec2(kWidth, kHeight);
                io.DeltaTime = 1.0f / 60;
                io.MousePos = ImVec2(window.x, window.y);
                io.MouseDown[0] = down;
                ImGui::NewFrame();
                painter.paint(engine, {kWidth, kHeight}, !overlay.covering(),
                              overlay.topInset({kWidth, kHeight}));
                overlay.paint({kWidth, kHeight});
                ImGui::Render();
            }
        };
        EXPECT_EQ(overlay.topInset({kWidth, kHeight}), 0) << "no banner yet";

        const bl::AdSize adaptive{bl::AdSize::AnchoredAdaptive, 0};
        bl::AdId banner = ads.createBanner("top", adaptive, AdPosition::Top);
        ads.loadBanner(banner, {}, [](bool) {});
        ads.showBanner(banner);
        bl::AdId corner =
            ads.createBanner("corner", {AdSize::MediumRectangle, 0}, AdPosition::BottomLeft);
        ads.loadBanner(corner, {}, [](bool) {});
        ads.showBanner(corner);
        for (int i = 0; i < 20; ++i) {
            engine.runFrame(0.1);
            ads.beforeFrame();
        }
        ASSERT_EQ(ads.visibleBanners().size(), 2u);
        const float inset = overlay.topInset({kWidth, kHeight});
        EXPECT_FLOAT_EQ(inset, ServiceOverlay::bannerRect(adaptive, AdPosition::Top).w / 2)
            << "the top banner alone counts, at the window's scale";

        tap({1850 / 2.0f, inset / 2});
        EXPECT_EQ(pressed, 0) << "the banner covers the row the button had";
        tap({1850 / 2.0f, inset + 10});
        EXPECT_EQ(pressed, 1) << "the button sits just under the banner";
    }
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace busline
