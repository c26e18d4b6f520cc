/*
 * Runs CurlHttpsClient against a throwaway openssl server on the loopback address and checks which
 * peers it accepts, that plain HTTP is refused and that a request always comes to an end.
 * LocalPeer makes a key and certificate, forks the server and polls it until a connection
 * succeeds; its destructor stops the process and removes the folder. fetch() drives one request
 * through a fresh engine and client and hands back the response. Passing or leaving out the peer's
 * certificate makes the same server a known or an unknown peer.
 */
#include <gtest/gtest.h>

#include <curl/curl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/net/CurlHttpsClient.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// A real HTTPS peer on 127.0.0.1: openssl's test server with a certificate made for the test,
// valid for that address and signed by nobody.
class LocalPeer {
public:
    LocalPeer() {
        // mkdtemp() writes the real name over the six X characters, so it needs a writable string
        // that ends in them.
        std::string pattern = (fs::temp_directory_path() / "busline-tls-XXXXXX").string();
        m_folder = mkdtemp(pattern.data());
        const std::string made =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
            (m_folder / "key.pem").string() + "' -out '" + certificate().string() +
            "' >/dev/null 2>&1";
        // On failure m_server stays -1: up() is then false and the destructor has only the folder
        // to remove.
        if (std::system(made.c_str()) != 0) return;
        // The port lies between 20000 and 39999: process 45123 gives 20000 + 5123 = 25123. Test
        // processes running side by side get different ports unless their ids differ by a multiple
        // of 20000.
        m_port = 20000 + static_cast<int>(getpid() % 20000);
        m_server = fork();
        if (m_server == 0) {
            const std::string port = std::to_string(m_port);
            const std::string cert = certificate().string();
            const std::string key = (m_folder / "key.pem").string();
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execlp("openssl", "openssl", "s_server", "-accept", port.c_str(), "-cert", cert.c_str(),
                   "-key", key.c_str(), "-www", "-quiet", static_cast<char*>(nullptr));
            // Reached only when execlp() fails. _exit() ends the child without running the exit
            // handlers or flushing the buffers it inherited from the test process.
            _exit(127);
        }
        // Up once it takes a connection.
        for (int i = 0; i < 50 && !listening(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~LocalPeer() {
        // The guard matters: kill() with -1 would signal every process the user may signal.
        // Waiting afterwards reaps the child, so the server is gone before its files are deleted.
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    bool up() const { return m_server > 0 && m_up; }
    std::string address() const { return "https://127.0.0.1:" + std::to_string(m_port) + "/"; }
    fs::path certificate() const { return m_folder / "cert.pem"; }

private:
    // One probe: it connects and does the TLS handshake but sends no request. Verification is off
    // because the question is only whether the server answers. The constructor asks up to 50
    // times, 100 ms apart, and m_up keeps the last answer.
    bool listening() {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, address().c_str());
        curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 500L);
        m_up = curl_easy_perform(easy) == CURLE_OK;
        curl_easy_cleanup(easy);
        return m_up;
    }
    fs::path m_folder;
    int m_port = 0;
    pid_t m_server = -1;
    bool m_up = false;
};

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
    if (!peer.up()) GTEST_SKIP() << "openssl cannot run a local server here";

    // The handshake fails before any HTTP is exchanged, which is why the status stays 0.
    auto unchecked = fetch(std::nullopt, peer.address());
    ASSERT_TRUE(unchecked);
    EXPECT_EQ(unchecked->errorCode, CURLE_PEER_FAILED_VERIFICATION) << unchecked->error;
    EXPECT_EQ(unchecked->status, 0);

    auto trusted = fetch(peer.certificate(), peer.address());
    ASSERT_TRUE(trusted);
    EXPECT_EQ(trusted->errorCode, CURLE_OK) << trusted->error;
    EXPECT_EQ(trusted->status, 200);

    // The certificate names 127.0.0.1, not localhost: the host name is checked too.
    const std::string byName = "https://localhost:" + peer.address().substr(18);
    auto otherName = fetch(peer.certificate(), byName);
    ASSERT_TRUE(otherName);
    EXPECT_NE(otherName->errorCode, CURLE_OK);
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

}  // namespace
}  // namespace bl
