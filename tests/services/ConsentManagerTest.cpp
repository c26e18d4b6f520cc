/*
 * Plays the consent step of the start-up on the virtual clock and checks two results separately:
 * when the next scene opens, and whether the ad network starts. Consent and network settings count
 * only on the first call that creates the service, so tests pass them before building the facade
 * and the ConsentManager. Time is then advanced around the timed request at 5.25 s, or the request
 * is made directly.
 */
#include <gtest/gtest.h>

#include "services/ConsentManager.h"
#include "services/ServiceWorld.h"

namespace busline {
namespace {

using Answer = bl::LocalConsent::Answer;

class ConsentManagerTest : public ::testing::Test, public testing::ServiceWorld {
protected:
    // consent() and facade() create default services only where the test has not made its own. The
    // frame run here lets the new component take part in the scene before a test calls it.
    ConsentManager& manager() {
        consent();
        facade();
        auto* m = engine.activeScene().create("ConsentManager")->add<ConsentManager>();
        run(kFrame);
        return *m;
    }
};

// Every way the consent exchange can go: the start-up reaches the next scene in each, and the
// ads start only with consent.
TEST_F(ConsentManagerTest, EveryOutcomeMovesTheStartUpOnAndOnlyConsentStartsTheAds) {
    struct Case {
        const char* name;
        bl::LocalConsent::Settings consent;
        bool withFacade;
        bool adsStart;
        // An upper limit, not the exact moment. Cases in which an answer or the ads fail to come
        // in time get 27 s instead of 7 s, as the start-up waits before giving up on them.
        double nextSceneBy;  // game seconds after the start-up opened
        double adStartSeconds = 0.2;
    };
    auto settings = [](bool required, Answer answer) {
        bl::LocalConsent::Settings s;
        s.required = required;
        s.answer = answer;
        return s;
    };
    bl::LocalConsent::Settings updateError, formError, silent;
    updateError.updateError = "The consent information could not be updated.";
    formError.required = true;
    formError.formError = "The consent form could not be shown.";
    silent.neverAnswers = true;
    const Case cases[] = {
        {"not required", settings(false, Answer::Accept), true, true, 7},
        {"required, accepted", settings(true, Answer::Accept), true, true, 7},
        {"required, declined", settings(true, Answer::Decline), true, false, 7},
        {"information error", updateError, true, false, 7},
        {"form error", formError, true, false, 7},
        {"no facade", settings(false, Answer::Accept), false, false, 7},
        {"no answer", silent, true, false, 27},
        {"the ads never start", settings(false, Answer::Accept), true, false, 27, 600},
        {"the ads start late", settings(false, Answer::Accept), true, true, 27, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world per case, because a second consent() or network() call in the same world would
        // ignore the new settings.
        testing::ServiceWorld w;
        w.consent(c.consent);
        bl::LocalAdNetwork::Settings ads;
        ads.startSeconds = c.adStartSeconds;
        w.network(ads);
        if (c.withFacade) w.facade();
        w.engine.activeScene().create("ConsentManager")->add<ConsentManager>();
        w.run(5.2);
        EXPECT_TRUE(w.network().loads().empty()) << "nothing before the request at 5.25 s";
        EXPECT_EQ(w.scene(), "Startup");
        // Brings the total to nextSceneBy. With ads that take 30 s, the scene must have changed by
        // 27 s, the ads start somewhat after 35 s, and the further 10 s below reach 37 s, enough
        // to see them start; 600 s stays out of reach.
        w.run(c.nextSceneBy - 5.2);
        EXPECT_EQ(w.scene(), "Next");
        w.run(10);
        EXPECT_EQ(w.scene(), "Next") << "a late start of the ads does not move the game on";
        EXPECT_EQ(w.network().started(), c.adsStart);
        EXPECT_EQ(w.network().loads().empty(), !c.adsStart);
    }
}

TEST_F(ConsentManagerTest, TheAnswerIsKeptSoThePlayerIsAskedOnce) {
    bl::LocalConsent::Settings s;
    s.required = true;
    s.answer = Answer::Player;
    consent(s);
    ConsentManager& m = manager();
    m.RequestConsent();
    run(1);
    ASSERT_TRUE(consent().formShowing());
    // Longer than the 27 s within which an unanswered request moves on, so a timeout that kept
    // counting behind the form would show up here.
    run(40);
    EXPECT_EQ(scene(), "Startup") << "the time on the form does not count towards the timeout";
    consent().answer(true);
    run(2);
    EXPECT_EQ(scene(), "Next");
    EXPECT_TRUE(network().started());
    EXPECT_EQ(engine.store().describe(bl::LocalConsent::kStatusKey)->text, "accepted");

    // The next start of the game, on the same save: no form.
    bl::LocalConsent again(engine, s);
    // Starts as "none" so that the empty string expected below proves both callbacks ran and
    // neither passed an error.
    std::string outcome = "none";
    again.requestInfoUpdate(false, [&](const std::string& error) {
        again.loadAndShowFormIfRequired([&](const std::string& e) { outcome = error + e; });
    });
    // This second service is not added to the engine as a system, so its beforeFrame is called by
    // hand after each frame, for one second in all.
    for (int i = 0; i < 30; ++i) {
        run(kFrame);
        again.beforeFrame();
    }
    EXPECT_EQ(outcome, "");
    EXPECT_FALSE(again.formShowing());
    EXPECT_TRUE(again.canRequestAds());
}

TEST_F(ConsentManagerTest, TheStartButtonAsksAtOnceAndTheStepRunsOnce) {
    ConsentManager& m = manager();
    m.RequestConsent();
    m.RequestConsent();
    run(2);
    EXPECT_EQ(scene(), "Next") << "well before the timed request at 5.25 s";
    // Takes the total past 5.25 s, so the timed request has its chance to start the ads again
    // after the two direct calls.
    run(6);
    EXPECT_EQ(unitsLoaded(bl::AdFormat::RewardedVideo).size(), 1u) << "the ads start once";
}

}  // namespace
}  // namespace busline
