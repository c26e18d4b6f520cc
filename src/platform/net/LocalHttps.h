#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/net/HttpsClient.h"

namespace bl {

// A network of our own: every request is answered after a latency, with 200 while online and
// the transfer error of an unreachable host while offline. Tests switch it on and off, and can
// give one address an answer of its own (a status, or 0 for a host that cannot be reached).
class LocalHttps : public HttpsClient {
public:
    struct Settings {
        bool online = true;
        double latencySeconds = 0.05;
    };
    // The "net" section: {"standIn": true, "online": true, "latencySeconds": 0.05}.
    static Settings read(const nlohmann::json& section, std::vector<std::string>& problems);

    LocalHttps(Engine& engine, Settings settings);

    RequestId get(const std::string& address, double timeoutSeconds, Done done) override;
    void abort(RequestId id) override;
    void beforeFrame() override;

    void setOnline(bool online) { m_settings.online = online; }
    void setLatency(double seconds) { m_settings.latencySeconds = seconds; }
    void setStatus(const std::string& address, long status) { m_statuses[address] = status; }
    bool online() const { return m_settings.online; }
    size_t requestCount() const { return m_requests; }

private:
    struct Pending {
        RequestId id;
        double due;
        Response response;
        Done done;
    };
    Engine& m_engine;
    Settings m_settings;
    std::vector<Pending> m_pending;
    std::map<std::string, long> m_statuses;
    size_t m_requests = 0;
    RequestId m_nextId = 1;
};

}  // namespace bl
