#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/net/HttpsClient.h"

namespace bl {

// A network of our own: every request is answered after a latency, with 200 while online and
// the transfer error of an unreachable host while offline. Tests switch it on and off.
class LocalHttps : public HttpsClient {
public:
    struct Settings {
        bool online = true;
        double latencySeconds = 0.05;
    };
    // The "net" section: {"standIn": true, "online": true, "latencySeconds": 0.05}.
    static Settings read(const nlohmann::json& section, std::vector<std::string>& problems);

    LocalHttps(Engine& engine, Settings settings);

    void get(const std::string& address, double timeoutSeconds, Done done) override;
    void beforeFrame() override;

    void setOnline(bool online) { m_settings.online = online; }
    bool online() const { return m_settings.online; }
    size_t requestCount() const { return m_requests; }

private:
    struct Pending {
        double due;
        Response response;
        Done done;
    };
    Engine& m_engine;
    Settings m_settings;
    std::vector<Pending> m_pending;
    size_t m_requests = 0;
};

}  // namespace bl
