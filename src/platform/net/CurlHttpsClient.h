#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/HttpsClient.h"

namespace bl {

struct CurlLibrary;

// HTTPS on libcurl's multi interface, on a worker thread of its own: loading certificates and
// connecting never stall a frame. Peers and host names are always verified (against the
// system's certificates, or a given certificate file); only https is allowed, redirects are
// not followed, and a body is read only up to its cap. On the virtual clock each frame waits for
// the requests made before it, so a run gives the same outcome at any speed. The worker starts
// with the first request and opens libcurl; when the library cannot be opened, every request is
// answered with the reason.
class CurlHttpsClient : public HttpsClient {
public:
    // The library opened unless another is named (its soname, found where the system keeps
    // libraries).
    static constexpr const char* kLibrary = "libcurl.so.4";

    explicit CurlHttpsClient(Engine& engine,
                             std::optional<std::filesystem::path> certificates = std::nullopt,
                             std::string library = kLibrary);
    ~CurlHttpsClient() override;

    RequestId get(const std::string& address, double timeoutSeconds, Done done) override;
    void abort(RequestId id) override;
    void beforeFrame() override;

private:
    struct Request {
        uint64_t id;
        std::string address;
        double timeout;
    };
    struct Result {
        uint64_t id;
        Response response;
    };
    // Opens libcurl, then runs the requests until the client stops.
    void work();
    // Without libcurl: answers every request with the reason until the client stops.
    void answerWith(const std::string& error);
    // Wakes the worker, whether it waits for requests or for its transfers.
    void wake();

    Engine& m_engine;
    std::optional<std::filesystem::path> m_certificates;
    std::string m_library;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<Request> m_requests;
    std::vector<uint64_t> m_aborted;  // asked to end, for the worker to drop
    std::vector<Result> m_results;
    size_t m_inFlight = 0;  // asked for and not yet in m_results
    bool m_stopping = false;
    std::unordered_map<uint64_t, Done> m_done;  // main thread only
    uint64_t m_nextId = 1;
    // The library and the worker's multi handle, woken when a request comes; set by the worker
    // once it has opened them (null until then, and when libcurl cannot be opened).
    const CurlLibrary* m_curl = nullptr;
    void* m_multi = nullptr;
    std::thread m_worker;
};

}  // namespace bl
