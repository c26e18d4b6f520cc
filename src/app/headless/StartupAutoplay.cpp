/*
 * Plays the game through its own buttons and fields, one frame at a time, and reports each step as
 * it goes. play() runs the steps in a fixed order: session start, profile screen, daily reward,
 * main menu. Each step presses what it needs in the active scene, then runs frames until the next
 * scene's name comes up. A step that fails leaves its reason in m_failure and returns false, and
 * play() passes that reason to fail() for the exit status.
 */
#include "app/headless/StartupAutoplay.h"

#include <ostream>

#include "app/headless/GameSession.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/consent/LocalConsent.h"
#include "platform/core/Engine.h"
#include "platform/rewards/RewardCalendar.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "services/AdsManager.h"
#include "startup/ProfileManager.h"
#include "state/Keys.h"
#include "state/SaveRules.h"

namespace busline {

namespace {

// Generous bounds on each step, in game seconds: the consent step alone waits 5.25 s.
constexpr double kStartupLimit = 60;
constexpr double kStepLimit = 30;

}  // namespace

StartupAutoplay::StartupAutoplay(GameSession& session, std::ostream& out, double frameTime)
    : AutoplayRun(session, out, frameTime) {}

std::string StartupAutoplay::sceneName() { return m_session.engine().activeScene().name(); }

int StartupAutoplay::coins() { return SaveRules::coins(m_session.engine().store()); }

// The limit counts game time, not real time, so a slow machine gets the same number of game
// seconds. When the scene is already active, just the closing frame runs.
bool StartupAutoplay::runUntilScene(const std::string& name, double seconds) {
    bl::Engine& engine = m_session.engine();
    const double until = engine.clock().gameTime + seconds;
    while (sceneName() != name) {
        // The flag outlives this call, so a form that still shows on later frames, or in a later
        // wait, is not answered again.
        if (m_session.consent().formShowing() && !m_consentAnswered) {
            say("consent: the form asks; accepted");
            m_consentAnswered = true;
            m_session.consent().answer(true);
        }
        // Tested after the scene name, so a scene that arrives on the very last frame still counts
        // as reached.
        if (engine.clock().gameTime > until) {
            m_failure = "no scene " + name + " within " +
                        std::to_string(static_cast<int>(seconds)) + " s (still in " + sceneName() +
                        ")";
            return false;
        }
        runFrame(m_frameTime);
    }
    // One more frame: the new scene's first frames have run.
    runFrame(m_frameTime);
    return true;
}

bool StartupAutoplay::runFor(double seconds) {
    bl::Engine& engine = m_session.engine();
    const double until = engine.clock().gameTime + seconds;
    while (engine.clock().gameTime < until)
        runFrame(m_frameTime);
    return true;
}

bool StartupAutoplay::click(const std::string& path) {
    bl::Object* o = m_session.engine().activeScene().find(path);
    bl::Button* b = o ? o->get<bl::Button>() : nullptr;
    // An empty string means the press was accepted. A missing object and an object without a
    // button give the same message.
    const std::string refused = b ? b->click() : "there is no button " + path;
    if (!refused.empty()) m_failure = "could not press " + path + ": " + refused;
    return refused.empty();
}

bool StartupAutoplay::type(const std::string& path, const std::string& text) {
    bl::Object* o = m_session.engine().activeScene().find(path);
    bl::InputField* f = o ? o->get<bl::InputField>() : nullptr;
    if (!f) {
        m_failure = "there is no input field " + path;
        return false;
    }
    f->SetText(text);
    return true;
}

bool StartupAutoplay::playProfile() {
    const bl::KeyStore& store = m_session.engine().store();
    // All three keys must be stored; with even one missing, the whole profile is filled in again.
    if (store.has(Keys::PlayerName) && store.has(Keys::PlayerAge) &&
        store.has(Keys::SelectedPicture)) {
        say("profile: one is stored, the screen is skipped");
        return runUntilScene("DAilyReward", kStepLimit);
    }
    say("profile: a first run, creating one");
    if (!click("/Profile/Gender/Female")) return false;
    if (!click("/Profile/Picture Step/Female Pictures/Pictures/Picture 3")) return false;
    if (!click("/Profile/Picture Step/Next")) return false;
    // The || stops at the first field not found, so m_failure still names that one.
    if (!type("/Profile/Details/Name", "  Ana Lee ") || !type("/Profile/Details/Age", "27"))
        return false;
    if (!click("/Profile/Details/Save")) return false;
    auto text = [&](const char* key) {
        // A key that is not stored prints as "(none)" and does not stop the run.
        auto entry = store.describe(key);
        return entry ? entry->text : std::string("(none)");
    };
    say("profile saved: PlayerName \"" + text(Keys::PlayerName) + "\", PlayerAge " +
        text(Keys::PlayerAge) + ", SelectedPicture " + text(Keys::SelectedPicture));
    // Gives an ad time to come up before it is looked for.
    runFor(0.1);
    if (m_session.ads().fullScreen()) {
        say("an interstitial shows after the save");
        // Follows the ad network's own setting: an ad of 5 s is waited on for 5.5 s.
        runFor(m_session.ads().settings().showSeconds + 0.5);
    }
    if (!click("/Profile/Summary/Ok")) return false;
    return runUntilScene("DAilyReward", kStepLimit);
}

bool StartupAutoplay::playDailyReward() {
    const bl::RewardCalendar* calendar = bl::RewardCalendar::of(m_session.engine());
    // Day 0 means nothing to claim, and also stands in when there is no calendar.
    const int day = calendar ? calendar->claimableDay() : 0;
    // Read before the claim, so the line printed afterwards can show the balance on both sides of
    // it.
    const int before = coins();
    if (day == 0) {
        say("daily reward: already claimed today, nothing to pay (TotalCash " +
            std::to_string(before) + ")");
    } else {
        if (!click("/Daily Reward/Claim")) return false;
        say("daily reward: day " + std::to_string(day) + " claimed, TotalCash " +
            std::to_string(before) + " -> " + std::to_string(coins()));
    }
    if (!click("/Daily Reward/Close")) return false;
    return runUntilScene("MainMenu", kStepLimit);
}

int StartupAutoplay::play() {
    if (std::string err = m_session.start(SceneRef::byIndex(0)); !err.empty())
        return fail("the game cannot start: " + err);
    say("start-up: scene " + sceneName());
    if (!runUntilScene("Profile", kStartupLimit)) return fail(m_failure);
    const bool adsStarted = m_session.ads().started();
    say(std::string("start-up settled: ads ") + (adsStarted ? "started" : "not started") +
        ", on to the profile screen");
    if (!playProfile()) return fail(m_failure);
    say("daily reward screen");
    // Marked before any button on this screen is pressed.
    mark(AutoplayMoment::dailyReward);
    if (!playDailyReward()) return fail(m_failure);
    say("main menu reached: TotalCash " + std::to_string(coins()));
    return 0;
}

}  // namespace busline
