#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/LocalAdNetwork.h"
#include "platform/consent/LocalConsent.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/device/FixedDeviceInfo.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/KeyStore.h"
#include "services/AdsManager.h"
#include "startup/GameClasses.h"
#include "startup/RewardActions.h"
#include "support/TinyBuild.h"

namespace busline::testing {

// An engine on the virtual clock with the start-up's services: our ad network and consent
// service with the given settings, a device of the given memory, and a build of two empty
// scenes, "Startup" (0), "Next" (1) and "Later" (2), with "Startup" loaded.
class ServiceWorld {
public:
    static constexpr double kFrame = 1.0 / 30;

    static const std::filesystem::path& content() {
        static const TinyBuild build({"Startup", "Next", "Later"});
        return build.root();
    }

    ServiceWorld() {
        registerGameClasses(registry);
        installRewardActions(engine);
        EXPECT_TRUE(loader.readBuildList());
        EXPECT_TRUE(loader.load("Startup"));
        engine.runFrame(0);
    }
    ServiceWorld(const ServiceWorld&) = delete;
    ServiceWorld& operator=(const ServiceWorld&) = delete;

    std::string scene() { return engine.activeScene().name(); }

    bl::LocalAdNetwork& network(bl::LocalAdNetwork::Settings settings = {}) {
        if (!m_network) {
            m_network = &static_cast<bl::LocalAdNetwork&>(engine.addSystem<bl::AdNetwork>(
                std::make_unique<bl::LocalAdNetwork>(engine, std::move(settings))));
        }
        return *m_network;
    }
    bl::LocalConsent& consent(bl::LocalConsent::Settings settings = {}) {
        if (!m_consent) {
            m_consent = &static_cast<bl::LocalConsent&>(engine.addSystem<bl::ConsentService>(
                std::make_unique<bl::LocalConsent>(engine, std::move(settings))));
        }
        return *m_consent;
    }
    void device(int memoryMB) {
        bl::FixedDeviceInfo::Settings s;
        s.memoryMB = memoryMB;
        engine.addSystem<bl::DeviceInfo>(std::make_unique<bl::FixedDeviceInfo>(engine, s));
    }

    // A facade in the start-up scene with five interstitial units, three banner units and
    // units of its own for the other formats; the network and a 4 GB device unless the test
    // made others first.
    AdsManager& facade() {
        network();
        if (!engine.system<bl::DeviceInfo>()) device(4096);
        bl::Object* o = engine.activeScene().create("AdsManager");
        AdsManager* ads = o->add<AdsManager>();
        ads->showAppOpenAd = true;
        ads->StopShowingAdsOnLowEndDevices = true;
        ads->bannerIds = {"banner/A", "banner/B", "banner/C"};
        ads->interstitialIds = {"inter/0", "inter/1", "inter/2", "inter/3", "inter/4"};
        ads->rewardedVideoID = "video";
        ads->rewardedInterstitialID = "rewarded-inter";
        ads->appOpenAdID = "app-open";
        return *ads;
    }

    // A facade started as the consent step starts it, once its first loads have all come in:
    // the interstitials at 0.5 to 2.5 s, the video at 5 s, the rewarded interstitial at 6 s.
    // The start-up has moved on to "Next" by then.
    AdsManager& started() {
        AdsManager& ads = facade();
        run(kFrame);
        ads.InitializeAds();
        run(8);
        return ads;
    }
    // Until the full-screen ad on screen has played and closed by itself.
    void watch() { run(network().settings().showSeconds + 0.5); }
    // The unit of the full-screen ad on screen, empty when none is.
    std::string onScreen() {
        auto ad = network().fullScreen();
        return ad ? ad->unit : "";
    }

    void run(double seconds) {
        for (double left = seconds; left > 1e-9; left -= kFrame)
            engine.runFrame(std::min(left, kFrame));
    }

    // The units loaded for one format, in order, from the given load on.
    std::vector<std::string> unitsLoaded(bl::AdFormat format, size_t from = 0) {
        std::vector<std::string> out;
        const auto& loads = network().loads();
        for (size_t i = from; i < loads.size(); ++i) {
            if (loads[i].format == format) out.push_back(loads[i].unit);
        }
        return out;
    }

    bl::Engine engine;
    bl::Registry& registry = engine.addSystem(std::make_unique<bl::Registry>());
    bl::SceneLoader& loader =
        engine.addSystem(std::make_unique<bl::SceneLoader>(engine, registry, content()));

private:
    bl::LocalAdNetwork* m_network = nullptr;
    bl::LocalConsent* m_consent = nullptr;
};

}  // namespace busline::testing
