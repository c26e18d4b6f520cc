/*
 * Checks the pace of the loading bar, the moment the scene switch is let through and what the
 * splash variant does instead. SetUp brings up the first scene of a two-scene build, panel() adds
 * a closed loader with its bar to the active scene, and a test starts it by activating its object.
 * run() then steps the engine, and the tests look just before and just after the four-second mark.
 * The bar and next handles refer to the latest panel() call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Slider.h"
#include "startup/GameClasses.h"
#include "startup/SmoothLoader.h"
#include "support/RecordingAds.h"
#include "support/TinyBuild.h"

namespace busline {
namespace {

// Two tiny scenes, "Here" (0) and "There" (1).
const std::filesystem::path& twoScenes() {
    // Built on the first call and shared by the tests of this program; its destructor removes the
    // folder at exit.
    static const testing::TinyBuild build({"Here", "There"});
    return build.root();
}

class SmoothLoaderTest : public ::testing::Test {
protected:
    // If an ASSERT fails in SetUp, GoogleTest does not run the test body, so the tests can rely on
    // "Here" being active.
    void SetUp() override {
        registerGameClasses(registry);
        ASSERT_TRUE(loader.readBuildList());
        ASSERT_TRUE(loader.load("Here"));
        engine.runFrame(0);
        engine.runFrame(0);
        ASSERT_EQ(engine.activeScene().name(), "Here");
    }

    // A panel holding a loader and its bar, closed until the test opens it.
    SmoothLoader* panel(bool splash) {
        bl::Scene& s = engine.activeScene();
        bl::Object* o = s.create("Loading");
        // Closed before the loader is attached, so the fields below are all set by the time the
        // test opens it.
        o->setActive(false);
        auto* smooth = bl::Registry::attach<SmoothLoader>(*o);
        smooth->splashScreen = splash;
        // Index 1 is "There". It is set for a splash too, so a load started by mistake would show
        // as a change of scene.
        smooth->sceneIndex = 1;
        bar = bl::Registry::attach<bl::Slider>(*s.create("Bar", o));
        smooth->progressBar = bar;
        next = s.create("Next");
        next->setActive(false);
        smooth->panelToActivate = next;
        return smooth;
    }
    void run(double seconds) {
        // The last frame is cut to what is left: 0.05 s becomes one frame of 1/30 and one of 1/60.
        // The 1e-9 bound keeps rounding leftovers from adding a tiny extra frame.
        for (double left = seconds; left > 1e-9; left -= kFrame) {
            engine.runFrame(left < kFrame ? left : kFrame);
        }
    }
    testing::RecordingAds& ads() {
        // Placed in the persistent scene so that the recorder survives the switch to "There" and
        // can still be read afterwards.
        return *bl::Registry::attach<testing::RecordingAds>(
            *engine.persistentScene().create("Ads"));
    }

    static constexpr double kFrame = 1.0 / 30;
    bl::Engine engine;
    bl::Registry& registry = engine.addSystem(std::make_unique<bl::Registry>());
    bl::SceneLoader& loader =
        engine.addSystem(std::make_unique<bl::SceneLoader>(engine, registry, twoScenes()));
    bl::Handle<bl::Slider> bar;
    bl::ObjectHandle next;
};

TEST_F(SmoothLoaderTest, AnInstantLoadStillFillsTheBarOverFourSecondsBeforeTheSwitch) {
    SmoothLoader* smooth = panel(false);
    smooth->object().setActive(true);
    run(kFrame);
    EXPECT_EQ(engine.targetFrameRate(), 30);

    run(1);
    // One second of four is 0.25. The single frame run before it can add 1/120, about 0.008, which
    // the tolerance covers.
    EXPECT_NEAR(bar->value, 0.25f, 0.01f) << "the scene is ready but the bar keeps its pace";
    EXPECT_FLOAT_EQ(smooth->targetValue, 1);
    // Brings the total to about 3.83 s, still short of four; the 0.3 s after that goes past it.
    run(2.8);
    EXPECT_EQ(engine.activeScene().name(), "Here") << "activation is held back until full";
    EXPECT_LT(bar->value, 1);
    run(0.3);
    EXPECT_EQ(engine.activeScene().name(), "There");
}

TEST_F(SmoothLoaderTest, OpeningWhilePausedSetsTheTimeScaleBackToOne) {
    SmoothLoader* smooth = panel(false);
    // Paused before the panel opens, so the first frame of the loader has something to undo.
    engine.setTimeScale(0);
    smooth->object().setActive(true);
    run(kFrame);
    EXPECT_EQ(engine.timeScale(), 1);
    run(4.2);
    EXPECT_EQ(engine.activeScene().name(), "There");
}

TEST_F(SmoothLoaderTest, TheSplashFillsThenOpensItsPanelWithoutLoadingAnything) {
    SmoothLoader* splash = panel(true);
    // Kept as the object, so its active state can be read after the splash has closed itself.
    bl::Object* self = &splash->object();
    self->setActive(true);
    run(3.9);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_TRUE(self->activeSelf());
    run(0.2);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(self->activeSelf());
    EXPECT_NEAR(bar->value, 1, 1e-6);
    // Long enough for a second fill, so a delayed load would be noticed.
    run(5);
    EXPECT_EQ(engine.activeScene().name(), "Here");
}

TEST_F(SmoothLoaderTest, BannerCallsGoToTheAdFacadeWhenThereIsOne) {
    // Attached before the panel opens, since the banner is asked for on the loader's first step.
    testing::RecordingAds& facade = ads();
    SmoothLoader* smooth = panel(false);
    smooth->object().setActive(true);
    run(1);
    EXPECT_TRUE(smooth->isLoaded);
    EXPECT_EQ(facade.asked, std::vector<std::string>{"ShowRectangleBannerBottomLeft"})
        << "asked for on the first step only";
    run(3.2);
    ASSERT_EQ(engine.activeScene().name(), "There");
    EXPECT_EQ(facade.asked,
              (std::vector<std::string>{"ShowRectangleBannerBottomLeft", "HideBottomLeftBanner"}))
        << "hidden when the loader goes with its scene";

    // A splash asks for no banner but hides them when it closes.
    facade.asked.clear();
    // panel() builds in the active scene, which is "There" by now; the first loader went away with
    // "Here".
    SmoothLoader* splash = panel(true);
    splash->object().setActive(true);
    run(4.2);
    EXPECT_EQ(facade.asked, std::vector<std::string>{"HideBottomLeftBanner"});
}

TEST_F(SmoothLoaderTest, ASceneIndexTheBuildListDoesNotHaveIsRefused) {
    // write() wants a resolver for object references. An integer field has none to look up, so
    // finding nothing is enough.
    struct NoObjects : bl::RefResolver {
        bl::Object* findObject(std::string_view) const override { return nullptr; }
    } refs;
    SmoothLoader* smooth = panel(false);
    const bl::FieldInfo* index = registry.find("SmoothLoader")->field("sceneIndex");
    EXPECT_EQ(index->write(smooth, 7, refs), "7 is refused: the build list has no scene 7");
    EXPECT_EQ(index->write(smooth, -1, refs), "-1 is refused: the build list has no scene -1");
    // Still the value set by panel(): a refused write leaves the field untouched.
    EXPECT_EQ(smooth->sceneIndex, 1);
    EXPECT_EQ(index->write(smooth, 0, refs), "");
    EXPECT_EQ(smooth->sceneIndex, 0);
}

}  // namespace
}  // namespace busline
