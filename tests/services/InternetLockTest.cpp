#include <gtest/gtest.h>

#include "services/LockWorld.h"

namespace busline {
namespace {

using testing::LockWorld;

constexpr const char* kFirst = "https://www.google.com/";
constexpr const char* kSecond = "https://www.wikipedia.org/";
constexpr const char* kThird = "https://www.cloudflare.com/";

TEST(InternetLock, OneOverlayFromTheTemplateOnCanvas9CoveringUntilAnswerAndKeptAcrossLoads) {
    LockWorld w;
    w.standIn();
    InternetLock* lock = w.spawn();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(w.overlay().get<bl::Canvas>()->sortingOrder, 9);
    EXPECT_TRUE(w.covered());
    EXPECT_FALSE(lock->IsOnline());

    ASSERT_TRUE(w.loader.load("Next"));
    w.run(1);
    // The next scene's spawner finds the live overlay and makes no second one.
    w.spawn();
    EXPECT_EQ(InternetLock::Instance.get(), lock);
    EXPECT_EQ(&lock->object().scene(), &w.engine.persistentScene());
    EXPECT_TRUE(lock->IsOnline());
}

TEST(InternetLock, SettingsThatTurnTheLockOffOrAMissingTemplateLeaveTheGameUnlocked) {
    {
        LockWorld w;
        w.standIn();
        bl::InternetCheckSettings::Values off;
        off.enabled = false;
        w.checks(off);
        EXPECT_EQ(w.spawn(), nullptr);
    }
    testing::TinyBuild bare({"Startup"});
    bl::Engine engine;
    bl::Registry& registry = engine.addSystem(std::make_unique<bl::Registry>());
    registerGameClasses(registry);
    bl::SceneLoader& loader =
        engine.addSystem(std::make_unique<bl::SceneLoader>(engine, registry, bare.root()));
    ASSERT_TRUE(loader.readBuildList());
    ASSERT_TRUE(loader.load("Startup"));
    engine.runFrame(0);
    engine.activeScene().create("InternetLockSpawn")->add<InternetLockSpawn>();
    EXPECT_FALSE(InternetLock::Instance);
    EXPECT_TRUE(engine.log().contains("InternetLockUI prefab not found in resources!"));
}

// Two checks back to back, each one request, then the fade: the overlay is open and lets the
// pointer through; the next check comes one interval later.
TEST(InternetLock, OnlineAtTheFirstFrameChecksTwiceThenFadesAway) {
    LockWorld w;
    bl::LocalHttps& net = w.standIn();
    w.spawn();
    EXPECT_EQ(w.status(), "Checking connection...");
    EXPECT_TRUE(w.loadingShown());
    EXPECT_FALSE(w.retryShown());
    w.run(0.3);
    EXPECT_EQ(net.requestCount(), 2u);
    EXPECT_EQ(w.logged("InternetLock: Online - Unlocking game"), 2u);
    EXPECT_EQ(w.status(), "Connected!");
    EXPECT_FALSE(w.loadingShown());
    EXPECT_FALSE(w.retryShown());
    EXPECT_GT(w.blocker().alpha, 0.f);
    w.run(0.5);
    EXPECT_TRUE(w.open());
    EXPECT_EQ(w.logged("[FadeBlocker] Completed: Alpha=0, Raycasts=False"), 1u);
    EXPECT_EQ(w.engine.timeScale(), 1);

    w.run(14);
    EXPECT_EQ(net.requestCount(), 2u);
    w.run(1);
    EXPECT_EQ(net.requestCount(), 3u);
}

TEST(InternetLock, ProbesGoInOrderAndStopAtTheFirstAnswer) {
    struct Case {
        const char* name;
        long first, second, third;  // 0: the host cannot be reached
        size_t requests;            // of one check
        bool online;
    };
    const Case cases[] = {
        {"first dead, second alive", 0, 200, 200, 2, true},
        {"a redirect is an answer", 302, 200, 200, 1, true},
        {"404 everywhere", 404, 404, 404, 3, false},
        {"server errors and a dead host", 500, 0, 503, 3, false},
    };
    for (const Case& c : cases) {
        LockWorld w;
        bl::LocalHttps& net = w.standIn();
        net.setStatus(kFirst, c.first);
        net.setStatus(kSecond, c.second);
        net.setStatus(kThird, c.third);
        InternetLock* lock = w.spawn();
        w.run(1);
        EXPECT_EQ(net.requestCount(), 2 * c.requests) << c.name;  // two checks
        EXPECT_EQ(lock->IsOnline(), c.online) << c.name;
        EXPECT_EQ(w.engine.timeScale(), c.online ? 1 : 0) << c.name;
        EXPECT_EQ(w.status(), c.online ? "Connected!" : LockWorld::kOffline) << c.name;
        EXPECT_EQ(w.retryShown(), !c.online) << c.name;
        EXPECT_EQ(w.covered(), !c.online) << c.name;
    }
}

TEST(InternetLock, GoingOfflineDuringPlayLocksAtTheNextPeriodicCheck) {
    LockWorld w;
    bl::LocalHttps& net = w.standIn();
    w.spawn();
    w.run(1);
    ASSERT_TRUE(w.open());
    net.setOnline(false);
    w.run(13);
    EXPECT_TRUE(w.open());
    EXPECT_EQ(w.engine.timeScale(), 1);
    // The interval counted from the second check, plus three failed probes.
    w.run(2.5);
    EXPECT_TRUE(w.covered());
    EXPECT_EQ(w.engine.timeScale(), 0);
    EXPECT_EQ(w.logged("InternetLock: Offline - Locking game"), 1u);
    // Frozen, the loop waits for ever: no further check comes by itself.
    const size_t asked = net.requestCount();
    w.run(60);
    EXPECT_EQ(net.requestCount(), asked);
}

TEST(InternetLock, RetryWhileOfflineChecksAgainAndUnlocksOnceTheNetworkIsBack) {
    LockWorld w;
    bl::LocalHttps& net = w.standIn();
    net.setOnline(false);
    w.spawn();
    w.run(1);
    ASSERT_EQ(w.status(), LockWorld::kOffline);

    w.retry();
    EXPECT_EQ(w.status(), "Checking connection...");
    EXPECT_TRUE(w.loadingShown());
    EXPECT_FALSE(w.retryShown());
    w.run(1);
    EXPECT_EQ(w.status(), LockWorld::kOffline);
    EXPECT_TRUE(w.retryShown());
    EXPECT_TRUE(w.covered());

    net.setOnline(true);
    w.retry();
    w.run(1);
    EXPECT_TRUE(w.open());
    EXPECT_EQ(w.engine.timeScale(), 1);
}

TEST(InternetLock, ComingBackFromTheBackgroundChecksAtOnceAndStaysOpen) {
    LockWorld w;
    bl::LocalHttps& net = w.standIn();
    w.spawn();
    w.run(1);
    const size_t asked = net.requestCount();
    w.engine.setApplicationPaused(true);
    w.run(0.5);
    EXPECT_EQ(net.requestCount(), asked);
    w.engine.setApplicationPaused(false);
    EXPECT_EQ(net.requestCount(), asked + 1);
    EXPECT_EQ(w.status(), "Checking connection...");
    w.run(1);
    EXPECT_TRUE(w.open());
    EXPECT_EQ(w.status(), "Connected!");
}

// The player paused (time scale 0), then the network went: the reconnect gives back the
// paused game, not a running one under the pause panel, and the overlay still gets out of the
// way although game time stands still.
TEST(InternetLock, AReconnectGivesBackTheTimeScaleTheLockFound) {
    LockWorld w;
    bl::LocalHttps& net = w.standIn();
    w.spawn();
    w.run(1);
    w.engine.setTimeScale(0);
    net.setOnline(false);
    w.lock().ForceReconnect();
    w.run(1);
    ASSERT_TRUE(w.covered());
    net.setOnline(true);
    w.retry();
    w.run(1);
    EXPECT_EQ(w.engine.timeScale(), 0);
    EXPECT_TRUE(w.open());

    // A game at half speed comes back at half speed.
    w.engine.setTimeScale(0.5);
    net.setOnline(false);
    w.lock().ForceReconnect();
    w.run(1);
    EXPECT_EQ(w.engine.timeScale(), 0);
    net.setOnline(true);
    w.retry();
    w.run(1);
    EXPECT_EQ(w.engine.timeScale(), 0.5);
}

}  // namespace
}  // namespace busline
