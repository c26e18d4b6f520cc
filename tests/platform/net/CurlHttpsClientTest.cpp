#include <gtest/gtest.h>

#include <curl/curl.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/CurlHttpsClient.h"
#include "support/LocalPeer.h"

namespace bl {
namespace {

namespace fs = std::filesystem;
using busline::testing::LocalPeer;
using busline::testing::SilentPeer;

std::optional<HttpsClient::Response> fetch(std::optional<fs::path> certificates,
                                           const std::string& address, double timeout = 4) {
    Engine engine;
    engine.setVirtualClock(true);
    CurlHttpsClient client(engine, std::move(certificates));
    std::optional<HttpsClient::Response> got;
    client.get(address, timeout, [&](const HttpsClient::Response& r) { got = r; });
    // The result is read right after this one call, so the callback must have run by the time it
    // returns; otherwise the caller gets an empty optional and its ASSERT_TRUE fails.
    client.beforeFrame();
    return got;
}

TEST(CurlHttpsClient, APeerIsTrustedOnlyWithItsCertificate) {
    LocalPeer peer;
    if (!peer.up()) GTEST_SKIP() << "openssl or python3 cannot run a local server here";

    auto unchecked = fetch(std::nullopt, peer.address());
    ASSERT_TRUE(unchecked);
    EXPECT_EQ(unchecked->errorCode, CURLE_PEER_FAILED_VERIFICATION) << unchecked->error;
    EXPECT_EQ(unchecked->status, 0);

    auto trusted = fetch(peer.certificate(), peer.address());
    ASSERT_TRUE(trusted);
    EXPECT_EQ(trusted->errorCode, CURLE_OK) << trusted->error;
    EXPECT_EQ(trusted->status, 200);

    // The certificate names 127.0.0.1, not localhost: the host name is checked too.
    auto otherName = fetch(peer.certificate(), "https://localhost:" + std::to_string(peer.port()));
    ASSERT_TRUE(otherName);
    EXPECT_NE(otherName->errorCode, CURLE_OK);
}

// What the site says is the answer: an error status is no success, a redirect is not followed
// but shows the site is up, and a body without end is cut short (long before the timeout)
// without spoiling the answer.
TEST(CurlHttpsClient, TheSitesAnswerIsItsStatusAndABodyIsReadOnlyUpToTheCap) {
    LocalPeer peer;
    if (!peer.up()) GTEST_SKIP() << "openssl or python3 cannot run a local server here";
    struct Case {
        const char* path;
        long status;
        bool ok;
    };
    for (const Case& c :
         {Case{"/missing", 404, false}, Case{"/moved", 302, true}, Case{"/endless", 200, true}}) {
        auto got = fetch(peer.certificate(), peer.address(c.path));
        ASSERT_TRUE(got) << c.path;
        EXPECT_EQ(got->errorCode, CURLE_OK) << c.path << ": " << got->error;
        EXPECT_EQ(got->status, c.status) << c.path;
        EXPECT_EQ(got->ok(), c.ok) << c.path;
    }
}

TEST(CurlHttpsClient, ASilentPeerIsCutOffAtTheTimeout) {
    SilentPeer silent;
    auto got = fetch(std::nullopt, silent.address(), 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->errorCode, CURLE_OPERATION_TIMEDOUT) << got->error;
    EXPECT_FALSE(got->ok());
}

TEST(CurlHttpsClient, AnAbortedRequestNeverAnswersAndHoldsNoFrameUp) {
    SilentPeer silent;
    Engine engine;
    engine.setVirtualClock(true);
    CurlHttpsClient client(engine);
    bool answered = false;
    auto id =
        client.get(silent.address(), 30, [&](const HttpsClient::Response&) { answered = true; });
    client.abort(id);
    // On the virtual clock a frame waits for every request still running: this one is not.
    client.beforeFrame();
    client.beforeFrame();
    EXPECT_FALSE(answered);
}

TEST(CurlHttpsClient, PlainHttpIsRefusedAndATimeoutOfZeroStillEnds) {
    // The exact code shows that the scheme itself is refused; a mere failure to connect to port 9
    // would give a different one.
    auto plain = fetch(std::nullopt, "http://127.0.0.1:9/");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->errorCode, CURLE_UNSUPPORTED_PROTOCOL);

    // Nothing answers on this address (a documentation range): the transfer must still end.
    auto silent = fetch(std::nullopt, "https://192.0.2.1/", 0);
    // libcurl takes a timeout of 0 as no limit, so passing it on unchanged could stall the test
    // here. Which error comes back depends on the network, so only failure is checked.
    ASSERT_TRUE(silent);
    EXPECT_NE(silent->errorCode, CURLE_OK);
}

// libcurl is opened on the first request: one that cannot be opened, or a library that is not
// libcurl, answers every request with the reason, on the next frame, and the client goes on.
TEST(CurlHttpsClient, ALibcurlThatCannotBeOpenedAnswersEachRequestWithTheReason) {
    struct Case {
        const char* library;
        const char* reason;
    };
    for (const Case& c : {Case{"libcurl-absent.so.4", "libcurl could not be loaded: "},
                          Case{"libm.so.6", "libm.so.6 is not a usable libcurl: no "}}) {
        Engine engine;
        engine.setVirtualClock(true);
        CurlHttpsClient client(engine, std::nullopt, c.library);
        std::vector<HttpsClient::Response> got;
        for (int i = 0; i < 2; ++i)
            client.get("https://127.0.0.1:9/", 4,
                       [&](const HttpsClient::Response& r) { got.push_back(r); });
        EXPECT_TRUE(got.empty()) << c.library << ": answered within the call";
        client.beforeFrame();
        ASSERT_EQ(got.size(), 2u) << c.library;
        for (const auto& r : got) {
            EXPECT_EQ(r.errorCode, CURLE_FAILED_INIT) << c.library;
            EXPECT_EQ(r.status, 0) << c.library;
            EXPECT_FALSE(r.ok()) << c.library;
            EXPECT_TRUE(r.error.starts_with(c.reason)) << c.library << ": " << r.error;
        }
    }
}

}  // namespace
}  // namespace bl
