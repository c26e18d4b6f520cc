/*
 * Runs GET requests on one worker thread and hands their outcomes back on the main thread. A
 * request goes into a queue under the mutex, the worker moves it into libcurl's multi handle, and
 * its result waits in a second queue until beforeFrame calls the matching callback. The callbacks
 * stay in a map that the worker never touches. The count of requests in flight rises in get and
 * falls with each result, which is what a frame on the virtual clock waits for.
 */
#include "platform/net/CurlHttpsClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "platform/core/Engine.h"
#include "platform/net/CurlLibrary.h"

namespace bl {

namespace {

// What one transfer has read of its body.
struct Transfer {
    uint64_t id = 0;
    size_t bodyBytes = 0;
    bool capped = false;
};

// Counts the body and stops the transfer once the cap is passed: the status line and headers
// have come by then, which is all the answer a caller gets.
size_t readCapped(char*, size_t size, size_t count, void* data) {
    auto* transfer = static_cast<Transfer*>(data);
    const size_t bytes = size * count;
    transfer->bodyBytes += bytes;
    if (transfer->bodyBytes <= HttpsClient::kBodyCap) return bytes;
    // Returning less than was offered makes libcurl end the transfer with a write error; this flag
    // lets work() tell that from a real one. A body of exactly 16384 bytes still passes, one more
    // byte does not.
    transfer->capped = true;
    return 0;
}

}  // namespace

CurlHttpsClient::CurlHttpsClient(Engine& engine, std::optional<std::filesystem::path> certificates,
                                 std::string library)
    : m_engine(engine), m_certificates(std::move(certificates)), m_library(std::move(library)) {}

CurlHttpsClient::~CurlHttpsClient() {
    // The worker starts with the first request, so without one there is nothing to stop or free.
    if (!m_worker.joinable()) return;
    {
        // Set under the mutex, so the worker cannot test the flag, miss the change and then sleep
        // through the notify.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    wake();
    m_worker.join();
    // Only after the join: until then the worker may still be using the handle.
    if (m_multi) m_curl->multi_cleanup(m_multi);
}

void CurlHttpsClient::wake() {
    m_wake.notify_all();
    // The worker sets both pointers under this mutex. The condition variable reaches a worker that
    // is idle, multi_wakeup one that is polling its transfers.
    std::lock_guard lock(m_mutex);
    if (m_multi) m_curl->multi_wakeup(m_multi);
}

HttpsClient::RequestId CurlHttpsClient::get(const std::string& address, double timeoutSeconds,
                                            Done done) {
    const uint64_t id = m_nextId++;
    // Stored before the request is queued, and on the calling thread, so the map needs no lock.
    m_done[id] = std::move(done);
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back({id, address, timeoutSeconds});
        ++m_inFlight;
    }
    if (!m_worker.joinable()) m_worker = std::thread([this] { work(); });
    wake();
    return id;
}

void CurlHttpsClient::abort(RequestId id) {
    // Erasing the callback is what silences the request: a result already on its way finds no
    // entry in beforeFrame. An unknown or answered id stops here.
    if (m_done.erase(id) == 0) return;
    {
        std::lock_guard lock(m_mutex);
        m_aborted.push_back(id);
    }
    wake();
}

void CurlHttpsClient::work() {
    // Opening libcurl and reading its set-up take milliseconds: here, not in a frame.
    std::string loadError;
    const CurlLibrary* opened = CurlLibrary::open(m_library, loadError);
    CURLM* multi = opened ? opened->multi_init() : nullptr;
    if (opened && !multi) loadError = "libcurl could not start a transfer queue";
    {
        std::lock_guard lock(m_mutex);
        m_curl = opened;
        m_multi = multi;
    }
    if (!multi) {
        // Stays in a loop of its own, so later requests are answered as well.
        answerWith(loadError);
        return;
    }
    const CurlLibrary& curl = *opened;
    // Node-based: each transfer's counters stay where its write callback points.
    std::unordered_map<CURL*, Transfer> running;
    // Every request taken must end here once while the client runs, or the count never reaches 0
    // and a frame on the virtual clock waits forever.
    auto finish = [&](uint64_t id, Response r) {
        std::lock_guard lock(m_mutex);
        m_results.push_back({id, std::move(r)});
        --m_inFlight;
        m_finished.notify_all();
    };
    auto drop = [&](CURL* easy) {
        curl.multi_remove_handle(multi, easy);
        curl.easy_cleanup(easy);
    };
    while (true) {
        std::deque<Request> taken;
        std::vector<uint64_t> aborted;
        {
            std::unique_lock lock(m_mutex);
            // With transfers running there is no wait here; the poll at the end of the loop does
            // the waiting.
            if (running.empty())
                m_wake.wait(
                    lock, [&] { return m_stopping || !m_requests.empty() || !m_aborted.empty(); });
            if (m_stopping) break;
            taken.swap(m_requests);
            // Both lists are taken under one lock. As a request is queued before it can be
            // aborted, an abort finds it in this round's list, among the running ones, or already
            // finished.
            aborted.swap(m_aborted);
        }
        auto isAborted = [&](uint64_t id) {
            return std::find(aborted.begin(), aborted.end(), id) != aborted.end();
        };
        for (auto it = running.begin(); it != running.end();) {
            if (!isAborted(it->second.id)) {
                ++it;
                continue;
            }
            const uint64_t id = it->second.id;
            // Dropped before its entry is erased, since the handle holds a pointer to that entry.
            drop(it->first);
            it = running.erase(it);
            finish(id, {0, CURLE_ABORTED_BY_CALLBACK, "Aborted."});
        }
        for (Request& q : taken) {
            if (isAborted(q.id)) {
                finish(q.id, {0, CURLE_ABORTED_BY_CALLBACK, "Aborted."});
                continue;
            }
            CURL* easy = curl.easy_init();
            if (!easy) {
                finish(q.id, {0, CURLE_FAILED_INIT, "Could not start a transfer."});
                continue;
            }
            Transfer& transfer = running[easy];
            transfer.id = q.id;
            // libcurl copies the string, so the transfer may outlive this round's list of
            // requests.
            curl.easy_setopt(easy, CURLOPT_URL, q.address.c_str());
            curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
            curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
            curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
            if (m_certificates) curl.easy_setopt(easy, CURLOPT_CAINFO, m_certificates->c_str());
            curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
            curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            // libcurl reads 0 as no timeout at all, and a frame on the virtual clock waits for
            // every request: each one ends within its time, at least a millisecond.
            curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                             std::max(1L, static_cast<long>(q.timeout * 1000)));
            curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &readCapped);
            curl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
            curl.multi_add_handle(multi, easy);
        }
        int still = 0;
        curl.multi_perform(multi, &still);
        int queued = 0;
        while (CURLMsg* msg = curl.multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // A copy, because the entry is erased before the id is used for the last time.
            const Transfer transfer = running[easy];
            Response r;
            r.errorCode = msg->data.result;
            // A body cut short at the cap still came with its status.
            if (r.errorCode == CURLE_WRITE_ERROR && transfer.capped) r.errorCode = CURLE_OK;
            if (r.errorCode == CURLE_OK) {
                curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
            } else {
                r.error = curl.easy_strerror(msg->data.result);
            }
            running.erase(easy);
            drop(easy);
            finish(transfer.id, std::move(r));
        }
        // Sleeps until there is network activity, a wakeup or 100 ms have passed, then looks at
        // the queues again.
        if (!running.empty()) curl.multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    // Transfers cut off by stopping get no result, so their callbacks are not called.
    for (auto& [easy, transfer] : running)
        drop(easy);
}

void CurlHttpsClient::answerWith(const std::string& error) {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [&] { return m_stopping || !m_requests.empty(); });
        if (m_stopping) return;
        for (const Request& q : m_requests) {
            m_results.push_back({q.id, {0, CURLE_FAILED_INIT, error}});
            --m_inFlight;
        }
        m_requests.clear();
        // Aborted requests were still in the queue and have just been answered with the rest, so
        // these ids have no more use.
        m_aborted.clear();
        m_finished.notify_all();
    }
}

void CurlHttpsClient::beforeFrame() {
    std::vector<Result> results;
    {
        std::unique_lock lock(m_mutex);
        // Every request carries its own timeout, so this wait ends.
        if (m_engine.virtualClock()) m_finished.wait(lock, [&] { return m_inFlight == 0; });
        // Taken out under the lock and delivered without it, so a callback can call get or abort,
        // which lock the same mutex.
        results.swap(m_results);
    }
    for (Result& r : results) {
        auto it = m_done.find(r.id);
        // No entry means the request was aborted, perhaps by a callback earlier in this loop.
        if (it == m_done.end()) continue;
        Done done = std::move(it->second);
        // Erased before the call, as the callback may make a new request and so change the map
        // under the iterator.
        m_done.erase(it);
        if (done) done(r.response);
    }
}

}  // namespace bl
