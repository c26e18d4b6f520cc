#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/EngineSystem.h"

namespace bl {

class Engine;

// HTTPS requests as the game makes them: a GET with a timeout whose outcome arrives on the main
// thread, at the start of a later frame. Only https addresses are fetched; peers are verified.
// A redirect is an answer and is not followed; of a body only the first few kilobytes are read.
class HttpsClient : public EngineSystem {
public:
    struct Response {
        long status = 0;    // the HTTP status, 0 when no answer came
        int errorCode = 0;  // the transfer's error (28: timed out, 60: peer not verified)
        std::string error;  // why it failed, empty on success
        bool ok() const { return errorCode == 0 && status >= 200 && status < 400; }
    };
    using Done = std::function<void(const Response&)>;
    using RequestId = uint64_t;
    // The most of a body that is read; the rest is left unread and the answer stands.
    static constexpr size_t kBodyCap = 16 * 1024;

    static HttpsClient* of(Engine& engine);

    virtual RequestId get(const std::string& address, double timeoutSeconds, Done done) = 0;
    // Ends a request that has not answered yet; its done is never called.
    virtual void abort(RequestId id) = 0;
};

}  // namespace bl
