#pragma once

#include <functional>
#include <string>

#include "platform/core/EngineSystem.h"

namespace bl {

class Engine;

// HTTPS requests as the game makes them: a GET with a timeout whose outcome arrives on the main
// thread, at the start of a later frame. Only https addresses are fetched; peers are verified.
class HttpsClient : public EngineSystem {
public:
    struct Response {
        long status = 0;    // the HTTP status, 0 when no answer came
        int errorCode = 0;  // the transfer's error (28: timed out, 60: peer not verified)
        std::string error;  // why it failed, empty on success
        bool ok() const { return errorCode == 0 && status >= 200 && status < 400; }
    };
    using Done = std::function<void(const Response&)>;

    static HttpsClient* of(Engine& engine);

    virtual void get(const std::string& address, double timeoutSeconds, Done done) = 0;
};

}  // namespace bl
