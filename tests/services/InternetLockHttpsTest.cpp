#include <gtest/gtest.h>

#include <optional>

#include "platform/net/CurlHttpsClient.h"
#include "services/LockWorld.h"
#include "support/LocalPeer.h"

namespace busline {
namespace {

using testing::LocalPeer;
using testing::LockWorld;
using testing::SilentPeer;

// The lock on the real client against a peer on 127.0.0.1 that the test starts and stops, its
// certificate trusted (or not) as net.certificates would give it. On the virtual clock each
// frame waits for the transfers under way, so the outcome is the same at any machine's speed.
class LockOnHttps : public LockWorld {
public:
    void probe(std::vector<std::string> urls, std::optional<std::filesystem::path> trusted) {
        engine.addSystem<bl::HttpsClient>(
            std::make_unique<bl::CurlHttpsClient>(engine, std::move(trusted)));
        bl::InternetCheckSettings::Values v;
        v.urls = std::move(urls);
        v.timeoutSeconds = 1;
        v.checkIntervalSeconds = 15;
        checks(v);
        spawn();
    }
};

#define NEED_PEER(peer) \
    if (!(peer).up()) GTEST_SKIP() << "openssl or python3 cannot run a local server here"

TEST(InternetLockOnHttps, ATrustedPeerUnlocksAndFadesAway) {
    LocalPeer peer;
    NEED_PEER(peer);
    LockOnHttps w;
    w.probe({peer.address()}, peer.certificate());
    w.run(1);
    EXPECT_TRUE(w.lock().IsOnline());
    EXPECT_TRUE(w.open());
    EXPECT_EQ(w.engine.timeScale(), 1);
    EXPECT_EQ(w.logged("[FadeBlocker] Completed: Alpha=0, Raycasts=False"), 1u);
}

// Each of these is no answer from a site: the game locks.
TEST(InternetLockOnHttps, AnUntrustedCertificateAnErrorStatusAndASilentPeerCountAsOffline) {
    LocalPeer peer;
    NEED_PEER(peer);
    SilentPeer silent;
    struct Case {
        const char* name;
        std::string url;
        bool trust;
    };
    for (const Case& c : {Case{"untrusted certificate", peer.address(), false},
                          Case{"404", peer.address("/missing"), true},
                          Case{"silent, cut off at the timeout", silent.address(), true}}) {
        LockOnHttps w;
        w.probe({c.url}, c.trust ? std::optional(peer.certificate()) : std::nullopt);
        w.run(0.2);
        EXPECT_FALSE(w.lock().IsOnline()) << c.name;
        EXPECT_TRUE(w.covered()) << c.name;
        EXPECT_EQ(w.engine.timeScale(), 0) << c.name;
        EXPECT_EQ(w.status(), LockWorld::kOffline) << c.name;
    }
}

TEST(InternetLockOnHttps, AFirstPeerThatIsGoneThenALiveOneUnlocksAfterOneFailure) {
    LocalPeer peer;
    NEED_PEER(peer);
    SilentPeer silent;
    LockOnHttps w;
    w.probe({silent.address(), peer.address()}, peer.certificate());
    w.run(1);
    EXPECT_TRUE(w.lock().IsOnline());
    EXPECT_TRUE(w.open());
    EXPECT_EQ(w.logged("InternetLock: Offline - Locking game"), 0u);
}

// The player pauses, the peer goes away, the game comes back from the background and locks;
// retry finds the peer still gone; it comes back and retry unlocks into the paused game.
TEST(InternetLockOnHttps, ReturnFromTheBackgroundRetryAndThePausedGameKeptPaused) {
    LocalPeer peer;
    NEED_PEER(peer);
    LockOnHttps w;
    w.probe({peer.address()}, peer.certificate());
    w.run(1);
    ASSERT_TRUE(w.open());
    w.engine.setTimeScale(0);
    peer.stop();

    // Paused, game time stands still and the periodic check waits; a return does not.
    w.engine.setApplicationPaused(true);
    w.engine.setApplicationPaused(false);
    w.run(0.2);
    EXPECT_TRUE(w.covered());
    EXPECT_EQ(w.status(), LockWorld::kOffline);

    w.retry();
    EXPECT_EQ(w.status(), "Checking connection...");
    w.run(0.2);
    EXPECT_EQ(w.status(), LockWorld::kOffline);

    peer.start();
    ASSERT_TRUE(peer.up());
    w.retry();
    w.run(1);
    EXPECT_TRUE(w.lock().IsOnline());
    EXPECT_TRUE(w.open());
    EXPECT_EQ(w.engine.timeScale(), 0);
}

TEST(InternetLockOnHttps, GoingOfflineDuringPlayLocksWithinTheIntervalAndTheProbeTime) {
    LocalPeer peer;
    NEED_PEER(peer);
    LockOnHttps w;
    w.probe({peer.address()}, peer.certificate());
    w.run(1);
    ASSERT_TRUE(w.open());
    peer.stop();
    // 15 s after the second check, plus a probe of at most a second.
    w.run(15 + 1);
    EXPECT_TRUE(w.covered());
    EXPECT_EQ(w.engine.timeScale(), 0);
}

}  // namespace
}  // namespace busline
