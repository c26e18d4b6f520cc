#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/consent/ConsentService.h"

namespace bl {

class Engine;

// Our own consent service. Whether consent is required, how the form is answered and which
// step fails are settings, so every path of the start-up can be made to happen. The answer is
// kept in the save ("consent.status"), so a player asked once is not asked again.
class LocalConsent : public ConsentService {
public:
    enum class Answer { Accept, Decline, Player };
    struct Settings {
        bool required = false;
        Answer answer = Answer::Accept;  // Player: the form waits for answer()
        std::string updateError;         // the information update fails with this
        std::string formError;           // the form fails with this
        bool neverAnswers = false;       // the information update never completes
        double answerSeconds = 0.3;      // the time each exchange takes
    };
    static constexpr const char* kStatusKey = "consent.status";

    // The "consent" section of the settings file:
    //   {"required": false, "answer": "accept" | "decline" | "player", "updateError": "",
    //    "formError": "", "neverAnswers": false, "answerSeconds": 0.3}
    static Settings read(const nlohmann::json& section, std::vector<std::string>& problems);

    LocalConsent(Engine& engine, Settings settings);

    void requestInfoUpdate(bool underAgeOfConsent, Done done) override;
    void loadAndShowFormIfRequired(Done done) override;
    bool canRequestAds() const override;

    // The form waits for the player (the desktop game draws it).
    bool formShowing() const { return static_cast<bool>(m_formDone); }
    void answer(bool accept);

    void beforeFrame() override;

private:
    struct Pending {
        double due;
        std::function<void()> fire;
    };
    void later(std::function<void()> fire);
    bool required() const;
    void record(bool accepted);

    Engine& m_engine;
    Settings m_settings;
    std::vector<Pending> m_pending;
    Done m_formDone;
    bool m_updated = false;
};

}  // namespace bl
