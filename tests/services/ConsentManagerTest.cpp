/*
 * Checks the start-up step that asks for consent, starts the ads if it is given and moves on to
 * the next scene whatever happens. A test sets up consent, the ad network and the ads facade, adds
 * a ConsentManager and lets time run; the request goes out at 5.25 s unless RequestConsent is
 * called sooner. An exchange that stays silent is given up 20 s after the request. The remaining
 * tests cover what follows: no ads or videos for the rest of a run without consent, a network that
 * refuses loads before it has started, and an answer kept in the save.
 */
#include <gtest/gtest.h>

#include "menu/VideoButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/ConsentManager.h"
#include "services/ServiceWorld.h"

namespace busline {
namespace {

using Answer = bl::LocalConsent::Answer;

class ConsentManagerTest : public ::testing::Test, public testing::ServiceWorld {
protected:
    ConsentManager& manager() {
        // The consent and the facade must exist before the manager that uses them. A test that
        // needs other consent settings passes them to consent() before calling this; the call here
        // then keeps them.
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
        double nextSceneBy;  // game seconds after the start-up opened
        double adStartSeconds = 0.2;
    };
    // Shared by the cases that differ only in whether consent is required and how it is answered.
    // The error and silent cases are filled in one by one below.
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
    // The request goes out at 5.25 s, so a prompt outcome is over by 7 s, and one that is given up
    // ends at about 25.25 s, before 27. Ads that need 30 s start at about 35.25 s, within the 37 s
    // each such case runs, while 600 s lies far beyond it.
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
        // A fresh world for each case, because the scene, the save and the network's state would
        // otherwise carry over. The fixture's own world is not used here.
        testing::ServiceWorld w;
        w.consent(c.consent);
        bl::LocalAdNetwork::Settings ads;
        ads.startSeconds = c.adStartSeconds;
        // The start time has to be set before the facade and the manager come in, as they lead to
        // the network's start.
        w.network(ads);
        if (c.withFacade) w.facade();
        w.engine.activeScene().create("ConsentManager")->add<ConsentManager>();
        w.run(5.2);
        EXPECT_TRUE(w.network().loads().empty()) << "nothing before the request at 5.25 s";
        EXPECT_EQ(w.scene(), "Startup");
        // Runs only the remainder, so the clock stands at nextSceneBy: 1.8 s more for 7, 21.8 s
        // more for 27.
        w.run(c.nextSceneBy - 5.2);
        EXPECT_EQ(w.scene(), "Next");
        w.run(10);
        EXPECT_EQ(w.scene(), "Next") << "a late start of the ads does not move the game on";
        EXPECT_EQ(w.network().started(), c.adsStart);
        // Loads must appear exactly when the ads started, so a network that starts but requests
        // nothing fails as well.
        EXPECT_EQ(w.network().loads().empty(), !c.adsStart);
    }
}

// Without consent the run requests and shows no ad at all, whatever the game asks for later:
// after a refusal, and when the consent information or the form fails. The buttons that would
// play a video say that videos are unavailable.
TEST(ConsentManagerWithoutConsent, NoAdIsRequestedOrShownForTheRestOfTheRun) {
    bl::LocalConsent::Settings declined, updateError, formError;
    declined.required = true;
    declined.answer = Answer::Decline;
    updateError.updateError = "The consent information could not be updated.";
    formError.required = true;
    formError.formError = "The consent form could not be shown.";
    const std::pair<const char*, bl::LocalConsent::Settings> cases[] = {
        {"declined", declined}, {"information error", updateError}, {"form error", formError}};
    for (const auto& [name, settings] : cases) {
        SCOPED_TRACE(name);
        testing::ServiceWorld w;
        w.consent(settings);
        AdsManager& ads = w.facade();
        w.engine.activeScene().create("ConsentManager")->add<ConsentManager>();
        // The request at 5.25 s and its outcome are over by 8 s, so the calls below come after
        // consent has been settled.
        w.run(8);
        ASSERT_EQ(w.scene(), "Next");
        bl::Object* button = w.engine.activeScene().create("Watch Video");
        button->add<bl::Button>();
        bl::Object* label = w.engine.activeScene().create("Label", button);
        label->add<bl::Text>()->text = "Watch a video: +1000";
        // Added last, when the label already has its text, so the check at the end shows that the
        // text was replaced.
        button->add<VideoButton>();

        ads.ShowAdaptiveBannerTop();
        ads.ShowRectangleBannerBottomLeft();
        ads.ShowInterstitial();
        ads.ShowRewardedVideoAd3();
        ads.ShowRewardedVideoOrInterstitial();
        // Coming back from the background is one more moment at which an ad could be requested or
        // shown.
        ads.onApplicationPaused(true);
        ads.onApplicationPaused(false);
        // Leaves time for a delayed load or a retry to show itself before the second round of
        // calls.
        w.run(20);
        ads.ShowRewardedVideoAd2();
        ads.ShowInterstitial();
        w.run(10);
        EXPECT_FALSE(w.network().started());
        EXPECT_TRUE(w.network().loads().empty());
        EXPECT_TRUE(w.network().visibleBanners().empty());
        EXPECT_EQ(w.onScreen(), "");
        EXPECT_FALSE(AdsManager::videosAvailable());
        EXPECT_EQ(label->get<bl::Text>()->text, "Videos unavailable");
    }
}

// With consent the same button keeps its own words.
TEST(ConsentManagerWithoutConsent, WithConsentTheVideoButtonKeepsItsLabel) {
    testing::ServiceWorld w;
    w.consent();
    w.facade();
    w.engine.activeScene().create("ConsentManager")->add<ConsentManager>();
    w.run(8);
    // Without this the label check would prove little: the label is meant to stay because videos
    // are available.
    ASSERT_TRUE(AdsManager::videosAvailable());
    bl::Object* button = w.engine.activeScene().create("Watch Video");
    bl::Object* label = w.engine.activeScene().create("Label", button);
    label->add<bl::Text>()->text = "Watch a video: +1000";
    button->add<VideoButton>();
    w.run(1);
    EXPECT_EQ(label->get<bl::Text>()->text, "Watch a video: +1000");
}

// The stand-in network, like the real one, loads nothing before its start has completed.
TEST(ConsentManagerWithoutConsent, TheNetworkServesNoLoadBeforeItHasStarted) {
    testing::ServiceWorld w;
    bl::LocalAdNetwork& net = w.network();
    // Both results start with a value the expected callback would not leave: the error becomes a
    // message or an empty string, and bannerLoaded turns false. A callback that never comes is
    // therefore noticed.
    std::string error = "none";
    net.load(bl::AdFormat::Interstitial, "inter/0", {},
             [&](bl::AdId, const std::string& e) { error = e; });
    bool bannerLoaded = true;
    const bl::AdId banner = net.createBanner("banner/A", {}, bl::AdPosition::Top);
    net.loadBanner(banner, {}, [&](bool loaded) { bannerLoaded = loaded; });
    w.run(5);
    EXPECT_EQ(error, "The ad network has not been initialised.");
    EXPECT_FALSE(bannerLoaded);
    EXPECT_TRUE(net.visibleBanners().empty());

    net.initialize({});
    w.run(1);
    // The same unit as before the start, so the only difference is that the network is now
    // running. An empty error means success.
    net.load(bl::AdFormat::Interstitial, "inter/0", {},
             [&](bl::AdId, const std::string& e) { error = e; });
    w.run(5);
    EXPECT_EQ(error, "");
}

// A consent step that never answers is given up 20 s of real time after the request, at any
// frame rate: at the first frame past it, never later.
TEST(ConsentManagerWait, TheWaitIsTwentyRealSecondsAtAnyFrameRate) {
    // The rates include 7 frames a second, where neither 5.25 s nor 20 s is a whole number of
    // frames, so rounding to frames shows up.
    for (double fps : {60.0, 30.0, 10.0, 7.0}) {
        SCOPED_TRACE(fps);
        testing::ServiceWorld w;
        bl::LocalConsent::Settings silent;
        silent.neverAnswers = true;
        w.consent(silent);
        w.facade();
        w.engine.activeScene().create("ConsentManager")->add<ConsentManager>();
        const double start = w.engine.clock().realTime;
        auto gaveUp = [&w] {
            for (const auto& line : w.engine.log().lines())
                if (line.text.find("did not answer") != std::string::npos) return true;
            return false;
        };
        // The cap of 40 s ends the loop if the wait is never given up; the upper bound below then
        // fails instead of the test hanging.
        while (!gaveUp() && w.engine.clock().realTime - start < 40)
            w.engine.runFrame(1.0 / fps);
        const double waited = w.engine.clock().realTime - start;
        // The tolerance absorbs rounding from adding up many frame times. The upper bound allows
        // three frames: at 10 frames a second the wait must end between 25.25 and 25.55 s.
        EXPECT_GE(waited, 5.25 + 20 - 1e-6);
        EXPECT_LE(waited, 5.25 + 20 + 3 / fps) << "each of the two waits ends on a frame";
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
    // Twice the 20 s limit, so a timeout that kept counting while the form is open would have
    // moved the scene on.
    run(40);
    EXPECT_EQ(scene(), "Startup") << "the time on the form does not count towards the timeout";
    consent().answer(true);
    run(2);
    EXPECT_EQ(scene(), "Next");
    EXPECT_TRUE(network().started());
    EXPECT_EQ(engine.store().describe(bl::LocalConsent::kStatusKey)->text, "accepted");

    // The next start of the game, on the same save: no form.
    bl::LocalConsent again(engine, s);
    // Stays at none if the callbacks never come, which keeps silence apart from success.
    std::string outcome = "none";
    again.requestInfoUpdate(false, [&](const std::string& error) {
        again.loadAndShowFormIfRequired([&](const std::string& e) { outcome = error + e; });
    });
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
    // The second call must have no effect, like a player pressing the button twice.
    m.RequestConsent();
    run(2);
    EXPECT_EQ(scene(), "Next") << "well before the timed request at 5.25 s";
    // Takes the clock past 5.25 s, when the timed request would be due. A second start of the ads
    // would show up as a second rewarded video load.
    run(6);
    EXPECT_EQ(unitsLoaded(bl::AdFormat::RewardedVideo).size(), 1u) << "the ads start once";
}

}  // namespace
}  // namespace busline
