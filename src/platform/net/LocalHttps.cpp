/*
 * Answers requests from memory: get() settles the outcome at once and queues it with a due time,
 * and beforeFrame() hands it to the callback when the engine's real time gets there. Both read the
 * same clock, so nothing is answered unless frames run.
 */
#include "platform/net/LocalHttps.h"

#include "platform/core/Engine.h"
#include "platform/core/SettingsReader.h"

namespace bl {

LocalHttps::Settings LocalHttps::read(const nlohmann::json& section,
                                      std::vector<std::string>& problems) {
    Settings s;
    SettingsReader r(section, "net", problems);
    r.flag("online", s.online);
    r.number("latencySeconds", s.latencySeconds, 0, 60);
    return s;
}

LocalHttps::LocalHttps(Engine& engine, Settings settings)
    : m_engine(engine), m_settings(settings) {}

HttpsClient::RequestId LocalHttps::get(const std::string& address, double timeoutSeconds,
                                       Done done) {
    ++m_requests;
    Response r;
    double after = m_settings.latencySeconds;
    const auto own = m_statuses.find(address);
    // The order decides which error wins: a plain http address is refused even while offline, and
    // being offline comes before a timeout.
    if (!address.starts_with("https://")) {
        r.errorCode = 1;
        r.error = "Only https addresses are fetched: " + address;
    } else if (!m_settings.online || (own != m_statuses.end() && own->second == 0)) {
        r.errorCode = 6;
        r.error = "Could not resolve host (offline).";
    } else if (after > timeoutSeconds) {
        r.errorCode = 28;
        r.error = "Timed out.";
        // With a latency of 10 and a timeout of 4, the error arrives after 4 seconds.
        after = timeoutSeconds;
    } else {
        r.status = own == m_statuses.end() ? 200 : own->second;
    }
    const RequestId id = m_nextId++;
    m_pending.push_back({id, m_engine.clock().realTime + after, r, std::move(done)});
    return id;
}

void LocalHttps::abort(RequestId id) {
    std::erase_if(m_pending, [id](const Pending& p) { return p.id == id; });
}

void LocalHttps::beforeFrame() {
    const double now = m_engine.clock().realTime;
    // Due requests are moved out before any callback runs, so a callback may call get() and grow
    // m_pending without disturbing this loop.
    std::vector<Pending> due;
    std::vector<Pending> keep;
    for (auto& p : m_pending)
        (p.due <= now + 1e-9 ? due : keep).push_back(std::move(p));
    m_pending = std::move(keep);
    for (auto& p : due) {
        if (p.done) p.done(p.response);
    }
}

}  // namespace bl
