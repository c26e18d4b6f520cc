/*
 * Plays out the consent exchange from settings, with timed callbacks. Most requests queue their
 * completion with a due time, and beforeFrame fires those that have come due; when the player is
 * to answer, the completion waits in m_formDone until answer() is called. An information update
 * must have succeeded before a form can show or ads be allowed. The answer itself lives in the
 * engine's store, where required() and canRequestAds() look it up.
 */
#include "platform/consent/LocalConsent.h"

#include "platform/core/Engine.h"
#include "platform/core/SettingsReader.h"
#include "platform/store/KeyStore.h"

namespace bl {

LocalConsent::Settings LocalConsent::read(const nlohmann::json& section,
                                          std::vector<std::string>& problems) {
    Settings s;
    SettingsReader r(section, "consent", problems);
    r.flag("required", s.required);
    r.text("updateError", s.updateError);
    r.text("formError", s.formError);
    r.flag("neverAnswers", s.neverAnswers);
    r.number("answerSeconds", s.answerSeconds, 0, 600);
    std::string answer;
    r.text("answer", answer);
    if (answer == "accept") {
        s.answer = Answer::Accept;
    } else if (answer == "decline") {
        s.answer = Answer::Decline;
    } else if (answer == "player") {
        s.answer = Answer::Player;
    } else if (!answer.empty()) {
        // An unknown word is reported and the default answer stays.
        r.refuse("answer", "\"" + answer + "\" is not accept, decline or player");
    }
    return s;
}

LocalConsent::LocalConsent(Engine& engine, Settings settings)
    : m_engine(engine), m_settings(std::move(settings)) {}

void LocalConsent::later(std::function<void()> fire) {
    m_pending.push_back({m_engine.clock().realTime + m_settings.answerSeconds, std::move(fire)});
}

bool LocalConsent::required() const {
    // Any recorded answer ends the asking, a decline as much as an acceptance.
    return m_settings.required && !m_engine.store().has(kStatusKey);
}

void LocalConsent::record(bool accepted) {
    m_engine.store().writeText(kStatusKey, accepted ? "accepted" : "declined");
}

void LocalConsent::requestInfoUpdate(bool, Done done) {
    if (m_settings.neverAnswers) return;
    later([this, done = std::move(done)] {
        // Set when the completion fires, not when the update is requested, so a form asked for in
        // between is refused. A later update that fails takes it back to false.
        m_updated = m_settings.updateError.empty();
        if (done) done(m_settings.updateError);
    });
}

void LocalConsent::loadAndShowFormIfRequired(Done done) {
    if (!m_updated) {
        later([done = std::move(done)] {
            if (done) done("The consent information is not up to date.");
        });
        return;
    }
    if (!required()) {
        later([done = std::move(done)] {
            if (done) done("");
        });
        return;
    }
    if (!m_settings.formError.empty()) {
        later([this, done = std::move(done)] {
            if (done) done(m_settings.formError);
        });
        return;
    }
    if (m_settings.answer == Answer::Player) {
        m_formDone = std::move(done);
        return;
    }
    const bool accept = m_settings.answer == Answer::Accept;
    later([this, accept, done = std::move(done)] {
        record(accept);
        if (done) done("");
    });
}

void LocalConsent::answer(bool accept) {
    if (!m_formDone) return;
    Done done = std::move(m_formDone);
    // A moved-from std::function may still test as set, so it is cleared explicitly; formShowing()
    // and the guard above depend on it.
    m_formDone = nullptr;
    record(accept);
    // Due at once but still queued, so the completion runs in a later beforeFrame and not inside
    // this call.
    m_pending.push_back({m_engine.clock().realTime, [done = std::move(done)] { done(""); }});
}

bool LocalConsent::canRequestAds() const {
    if (!m_updated) return false;
    if (!m_settings.required) return true;
    auto status = m_engine.store().describe(kStatusKey);
    return status && status->text == "accepted";
}

void LocalConsent::beforeFrame() {
    const double now = m_engine.clock().realTime;
    std::vector<Pending> due;
    std::vector<Pending> keep;
    // The small slack lets a call fire on time when rounding leaves its due time a hair past now.
    for (auto& p : m_pending)
        (p.due <= now + 1e-9 ? due : keep).push_back(std::move(p));
    // The waiting calls go back before any callback runs. A callback may make a new request, which
    // then joins m_pending without disturbing the loop over due and waits for a later beforeFrame.
    m_pending = std::move(keep);
    for (auto& p : due)
        p.fire();
}

}  // namespace bl
