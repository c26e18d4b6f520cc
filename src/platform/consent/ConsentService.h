#pragma once

#include <functional>
#include <string>

#include "platform/core/EngineSystem.h"

namespace bl {

class Engine;

// The consent service as the game asks it: bring the player's consent information up to date,
// show the consent form when one is required, and say whether ads may be requested. Every
// completion arrives on the main thread, at the start of a frame, never inside the call.
class ConsentService : public EngineSystem {
public:
    // Empty on success, otherwise the error.
    using Done = std::function<void(const std::string& error)>;

    // The service registered with the engine, or null.
    static ConsentService* of(Engine& engine);

    virtual void requestInfoUpdate(bool underAgeOfConsent, Done done) = 0;
    // Completes at once when no form is required, otherwise once the player has answered it.
    virtual void loadAndShowFormIfRequired(Done done) = 0;
    virtual bool canRequestAds() const = 0;
};

}  // namespace bl
