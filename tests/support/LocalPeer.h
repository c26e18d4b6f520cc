#pragma once

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <netinet/in.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace busline::testing {

// A real HTTPS peer on 127.0.0.1, started and stopped by the test: tests/support/https_peer.py
// with a certificate made for it by openssl, valid for that address and signed by nobody. Its
// paths answer 200 ("/"), 404 ("/missing"), 302 ("/moved"), a body without end ("/endless") or
// never
// ("/silent").
class LocalPeer {
public:
    LocalPeer() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "busline-tls-XXXXXX").string();
        m_folder = mkdtemp(pattern.data());
        const std::string key = (m_folder / "key.pem").string();
        const std::string made =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
            key + "' -out '" + certificate().string() + "' >/dev/null 2>&1";
        if (std::system(made.c_str()) == 0) start();
    }
    ~LocalPeer() {
        stop();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    LocalPeer(const LocalPeer&) = delete;
    LocalPeer& operator=(const LocalPeer&) = delete;

    bool up() const { return m_server > 0 && m_port > 0; }
    // The peer goes away; its address then refuses connections.
    void stop() {
        if (m_server <= 0) return;
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
        close(m_stdin);
        m_server = -1;
    }
    // Up again, on the port it had (any free port the first time) with the same certificate.
    void start() {
        int toPeer[2];
        int fromPeer[2];
        if (pipe(toPeer) != 0) return;
        if (pipe(fromPeer) != 0) {
            close(toPeer[0]);
            close(toPeer[1]);
            return;
        }
        const std::string script = BUSLINE_HTTPS_PEER;
        const std::string cert = certificate().string();
        const std::string key = (m_folder / "key.pem").string();
        const std::string port = std::to_string(m_port);
        m_server = fork();
        if (m_server == 0) {
            dup2(toPeer[0], 0);
            dup2(fromPeer[1], 1);
            close(toPeer[1]);
            close(fromPeer[0]);
            execlp("python3", "python3", script.c_str(), cert.c_str(), key.c_str(), port.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toPeer[0]);
        close(fromPeer[1]);
        m_stdin = toPeer[1];
        // The peer prints its port once it listens.
        if (FILE* out = fdopen(fromPeer[0], "r")) {
            if (std::fscanf(out, "%d", &m_port) != 1) m_port = 0;
            std::fclose(out);
        }
    }
    std::string address(const std::string& path = "/") const {
        return "https://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int port() const { return m_port; }
    std::filesystem::path certificate() const { return m_folder / "cert.pem"; }

private:
    std::filesystem::path m_folder;
    int m_port = 0;
    int m_stdin = -1;
    pid_t m_server = -1;
};

// A peer that takes connections and never says a word: no handshake, no answer.
class SilentPeer {
public:
    SilentPeer() {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&at), size) != 0 ||
            listen(m_socket, 8) != 0 ||
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            return;
        m_port = ntohs(at.sin_port);
    }
    ~SilentPeer() { close(m_socket); }
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    std::string address() const { return "https://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    int m_socket = -1;
    int m_port = 0;
};

}  // namespace busline::testing
