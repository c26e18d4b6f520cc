/*
 * Checks scene loading from request to result: a load is asked for, a later engine frame swaps the
 * scene in, and the objects, fields and references it made are compared with the test content.
 * Tests share the fixture's loader and engine, and a journal of create and first-frame calls shows
 * the order in which components come to life. Templates take another path, as instantiate builds
 * them at once without waiting for a frame. The last test bypasses the loader and gives documents
 * straight to the reader.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SceneTestSupport.h"
#include "platform/scene/SceneReader.h"

namespace bl::scenetest {
namespace {

using ::testing::ElementsAre;

// Allows 1e-5 per component, because values that went through a rotation carry float rounding: the
// cosine of 90 degrees comes out near zero, not at it.
void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class SceneLoading : public SceneFixture {};

// The load is only asked for at first, so the engine is looked at before and after the frame:
// until runFrame, the old scene "Empty" must stay active.
TEST_F(SceneLoading, SceneFileSetsFieldsTransformsAndReferencesBothWays) {
    ASSERT_TRUE(loader.load("City"));
    EXPECT_TRUE(loader.swapPending());
    EXPECT_EQ(engine.activeScene().name(), "Empty");
    engine.runFrame(0);
    EXPECT_FALSE(loader.swapPending());

    Scene& city = engine.activeScene();
    EXPECT_EQ(city.name(), "City");
    EXPECT_EQ(city.buildIndex(), 0);
    Object* level = city.find("/Level 1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->tag(), "Level");
    expectNear(level->localPosition(), {10, 0, -5});
    expectNear(level->localScale(), {2, 2, 2});
    expectNear(level->forward(), {1, 0, 0});

    auto* first = city.find("/Level 1/Stop 1")->get<BusStop>();
    auto* second = city.find("/Level 1/Stop 2")->get<BusStop>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->number, 1);
    EXPECT_FLOAT_EQ(first->wait, 2.5f);
    EXPECT_EQ(first->label, "Market Square");
    // sign refers to an object and next to a component, so one is compared with what find returns
    // and the other with what get returns.
    EXPECT_EQ(first->sign.get(), city.find("/Level 1/Stop 1/Sign"));
    EXPECT_EQ(first->next.get(), second);
    // The two stops point at each other, so whichever is built first names one that does not exist
    // yet. References can be resolved only after both are there.
    EXPECT_EQ(second->next.get(), first);
    ASSERT_EQ(first->route.size(), 2u);
    EXPECT_EQ(first->route[0].marker.get(), &second->object());
    EXPECT_EQ(first->route[1].marker.get(), nullptr);
    EXPECT_FLOAT_EQ(first->route[1].wait, 4);
    EXPECT_EQ(city.find("/Level 1/Stop 1/Sign")->get<Sign>()->text, "Stop 1");
    // A disabled component is still built and found by get. It gets its create call but no
    // first-frame call, as the journal test below shows for this same Sign.
    EXPECT_FALSE(city.find("/Level 1/Stop 2")->get<Sign>()->enabled());
}

TEST_F(SceneLoading, TemplateEntryIsTheTemplateRootWithTheEntryOnTop) {
    start("City");
    Object* stop = engine.activeScene().find("/Level 1/Stop 4");
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->tag(), "Stop");
    expectNear(stop->localPosition(), {0, 0, 30});
    auto* busStop = stop->get<BusStop>();
    ASSERT_NE(busStop, nullptr);
    EXPECT_EQ(busStop->number, 9);
    // The template's own paths start at its root, whatever the entry renamed it to.
    EXPECT_EQ(busStop->sign.get(), stop->child("Sign"));
    // The reference leads back to this very BusStop, so it was resolved within this copy of the
    // template.
    EXPECT_EQ(busStop->next.get(), busStop);
    ASSERT_EQ(stop->components().size(), 2u);
    // The entry's own component comes after the template's BusStop. static_cast checks nothing at
    // run time, so this line depends on that order.
    EXPECT_EQ(static_cast<Sign*>(stop->components()[1].get())->text, "added here");
    ASSERT_EQ(stop->children().size(), 2u);
    EXPECT_EQ(stop->children()[1]->name(), "Bench");
}

TEST_F(SceneLoading, ComponentsAreCreatedWithTheirFieldsSetBeforeAnyFirstFrame) {
    start("City");
    // All create calls come before the first-frame calls, parents ahead of children. "Stop 2.Sign"
    // is missing from the second half because it is disabled, and "Closed stop" from both because
    // it is inactive. "Sign.Sign" stands twice in each half, for the children of Stop 1 and Stop
    // 4.
    EXPECT_THAT(journal,
                ElementsAre("Stop 1.BusStop.create", "Sign.Sign.create", "Stop 2.BusStop.create",
                            "Stop 2.Sign.create", "Stop 4.BusStop.create", "Stop 4.Sign.create",
                            "Sign.Sign.create", "Radio.Sign.create", "Stop 1.BusStop.first",
                            "Sign.Sign.first", "Stop 2.BusStop.first", "Stop 4.BusStop.first",
                            "Stop 4.Sign.first", "Sign.Sign.first", "Radio.Sign.first"));
    EXPECT_EQ(engine.activeScene().find("/Level 1/Stop 1")->get<BusStop>()->numberWhenCreated, 1);
}

TEST_F(SceneLoading, InactiveObjectsComponentIsCreatedOnlyWhenItIsActivated) {
    start("City");
    Object* closed = engine.activeScene().find("/Level 1/Closed stop");
    auto* busStop = closed->get<BusStop>();
    EXPECT_FALSE(busStop->created());
    // No frame runs before the next check, so the create call has to happen inside setActive
    // itself.
    closed->setActive(true);
    EXPECT_TRUE(busStop->created());
    EXPECT_EQ(busStop->numberWhenCreated, 3);
}

TEST_F(SceneLoading, KeptObjectSurvivesTheNextLoad) {
    start("City");
    // A handle, because this object goes away with its scene: the handle then reads as null where
    // a raw pointer would dangle. The radio's pointer may stay raw, since that object lives on.
    ObjectHandle level = engine.activeScene().find("/Level 1");
    Object* radio = engine.persistentScene().root("Radio");
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(engine.activeScene().root("Radio"), nullptr);

    start("Menu");
    EXPECT_EQ(level.get(), nullptr);
    // The same address as before the load: the object was kept, not built again.
    EXPECT_EQ(engine.persistentScene().root("Radio"), radio);
    EXPECT_TRUE(radio->get<Sign>()->activeAndEnabled());
    EXPECT_NE(engine.activeScene().root("Menu canvas"), nullptr);
}

TEST_F(SceneLoading, LaterLoadInTheSameFrameWins) {
    ASSERT_TRUE(loader.load("City"));
    ASSERT_TRUE(loader.load(1));
    EXPECT_THAT(warnings(), ElementsAre("The load of scene 'City' was dropped: scene 'Menu' was "
                                        "asked for later in the same frame."));
    engine.runFrame(0);
    EXPECT_EQ(engine.activeScene().name(), "Menu");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    // Nothing of City is in the journal, so the dropped load did not get as far as creating
    // components.
    EXPECT_THAT(journal, ElementsAre("Menu canvas.Sign.create"));
}

TEST_F(SceneLoading, SceneNotYetInTheBuildIsRefusedByNameOrIndex) {
    struct Case {
        // Folds the ways of asking into one yes or no: loadInBackground refuses with a null
        // pointer, which becomes false.
        std::function<bool(SceneLoader&)> ask;
        std::string message;
    };
    const std::string parking = "Scene 'Parking' (build index 5) is not part of this build yet.";
    const Case cases[] = {
        {[](SceneLoader& l) { return l.load("Parking"); }, parking},
        {[](SceneLoader& l) { return l.load(5); }, parking},
        {[](SceneLoader& l) { return l.loadInBackground("Parking") != nullptr; }, parking},
        {[](SceneLoader& l) { return l.load("Garage"); },
         "Scene 'Garage' (build index 6) is not part of this build yet."},
        {[](SceneLoader& l) { return l.load("Harbour"); },
         "There is no scene named 'Harbour' in the build list."},
        {[](SceneLoader& l) { return l.loadInBackground(99) != nullptr; },
         "There is no scene with build index 99 in the build list."},
    };
    start("City");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        engine.log().clear();
        EXPECT_FALSE(c.ask(loader));
        // A frame is run after the refusal to catch a request that was refused but left pending.
        engine.runFrame(0);
        EXPECT_THAT(errors(), ElementsAre(c.message));
        EXPECT_EQ(engine.activeScene().name(), "City");
    }
}

TEST_F(SceneLoading, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    start("City");
    std::shared_ptr<LoadOperation> op = loader.loadInBackground("Menu");
    ASSERT_NE(op, nullptr);
    // Set before any frame runs, or the first one could already swap the scene.
    op->allowSceneActivation = false;
    EXPECT_LT(op->progress(), LoadOperation::kHeldProgress);
    // The first frame brings the load to the held mark, and the next two must not move it on.
    for (int frame = 0; frame < 3; ++frame) {
        engine.runFrame(0.1);
        EXPECT_FLOAT_EQ(op->progress(), LoadOperation::kHeldProgress);
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(engine.activeScene().name(), "City");
    }
    op->allowSceneActivation = true;
    engine.runFrame(0.1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(engine.activeScene().name(), "Menu");
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneLoading, BackgroundLoadOnTheRealClockCompletesWithoutHoldingFrames) {
    engine.setVirtualClock(false);
    std::shared_ptr<LoadOperation> op = loader.loadInBackground(0);
    ASSERT_NE(op, nullptr);
    float last = op->progress();
    // The bound ends the test if the load hangs: 20000 rounds, each sleeping at least 100
    // microseconds, give it no less than two seconds.
    for (int frame = 0; frame < 20000 && !op->isDone(); ++frame) {
        engine.runFrame(0);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed()) << op->error();
    EXPECT_EQ(engine.activeScene().name(), "City");
}

TEST_F(SceneLoading, FailedBackgroundLoadReportsAndKeepsTheRunningScene) {
    start("City");
    std::shared_ptr<LoadOperation> op = loader.loadInBackground("syntax");
    ASSERT_NE(op, nullptr);
    engine.runFrame(0);
    // A failed operation is also done, so a caller waiting on isDone does not wait for ever.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(op->error(), errors().front());
    EXPECT_THAT(op->error(), ::testing::StartsWith("Scene 'scenes/bad/syntax.json' could not be "
                                                   "loaded: line 3, column"));
    engine.runFrame(0);
    EXPECT_EQ(engine.activeScene().name(), "City");
}

TEST_F(SceneLoading, InstantiateBuildsATemplateLiveUnderItsParentOrAsARoot) {
    start("City");
    journal.clear();
    Object* parent = engine.activeScene().find("/Level 1/Stop 1");
    Object* made = loader.instantiate("Prefabs/Stop", parent);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), parent);
    EXPECT_EQ(made->path(), "/Level 1/Stop 1/Stop");
    auto* busStop = made->get<BusStop>();
    // No frame has run since instantiate, so the call itself must have created the components.
    EXPECT_TRUE(busStop->created());
    EXPECT_EQ(busStop->numberWhenCreated, 9);
    EXPECT_EQ(busStop->sign.get(), made->child("Sign"));

    Object* root = loader.instantiate("Prefabs/Stop");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(engine.activeScene().root("Stop"), root);
    EXPECT_EQ(root->get<BusStop>()->sign.get(), root->child("Sign"));
    EXPECT_THAT(journal, ElementsAre("Stop.BusStop.create", "Sign.Sign.create",
                                     "Stop.BusStop.create", "Sign.Sign.create"));
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneLoading, BrokenTemplateIsNotInstantiatedAndLeavesNothingBehind) {
    start("City");
    journal.clear();
    Object* parent = engine.activeScene().find("/Level 1");
    const size_t children = parent->children().size();
    EXPECT_EQ(loader.instantiate("Prefabs/BadReference", parent), nullptr);
    EXPECT_EQ(loader.instantiate("Prefabs/Nope"), nullptr);
    EXPECT_THAT(errors(), ElementsAre("Template 'Prefabs/BadReference' could not be loaded: "
                                      "/Level 1/Bad, BusStop.sign: no object at '/Nope'",
                                      "Template 'Prefabs/Nope' could not be loaded: there is no "
                                      "file 'resources/Prefabs/Nope.json' in the content folder"));
    // The frame gives a leftover time to show, as a changed child count or an entry in the
    // journal.
    engine.runFrame(0);
    EXPECT_EQ(parent->children().size(), children);
    EXPECT_TRUE(journal.empty());
}

// The test content with one more scene, "Big", large enough that loading it in the background
// reads the templates ahead.
const fs::path& contentWithABigScene() {
    // The lambda runs once, at the first call. Copying again would fail, because fs::copy with
    // these options does not accept files that already exist.
    static const fs::path root = [] {
        const fs::path copy = TestContent::root().parent_path() / "content-with-a-big-scene";
        // Links are copied as links. Followed, one that leads out of the content folder would
        // become an ordinary file inside the copy and would no longer be refused.
        fs::copy(TestContent::root(), copy,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        // Trailing spaces do not change the JSON: the scene has a single object, but its file is
        // over 300,000 bytes.
        writeFile(copy / "scenes" / "big.json",
                  R"({"objects": [{"name": "Big"}]})" + std::string(300000, ' '));
        std::ifstream in(copy / "build.json");
        Json build = Json::parse(in);
        build["scenes"].push_back({{"index", 50}, {"name", "Big"}, {"file", "scenes/big.json"}});
        writeFile(copy / "build.json", build.dump());
        return copy;
    }();
    return root;
}

// What placing each template gives: the path of what was made (empty for nothing) and the
// errors logged, on a loader that has or has not loaded a large scene in the background first
// (and so read the templates ahead).
std::vector<std::string> placeEach(const std::vector<std::string>& templates, bool background) {
    Engine engine;
    Registry& registry = engine.addSystem(std::make_unique<Registry>());
    addTestClasses(registry);
    SceneLoader& loader =
        engine.addSystem(std::make_unique<SceneLoader>(engine, registry, contentWithABigScene()));
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value, which does not
    // compile in a function that returns one.
    EXPECT_TRUE(loader.readBuildList());
    EXPECT_TRUE(loader.load("City"));
    engine.runFrame(0);
    if (background) {
        std::shared_ptr<LoadOperation> op = loader.loadInBackground("Big");
        // With activation held, City stays active, so both kinds of run place their templates into
        // the same scene.
        op->allowSceneActivation = false;
        engine.runFrame(0);
        EXPECT_FLOAT_EQ(op->progress(), LoadOperation::kHeldProgress);
    }
    std::vector<std::string> outcome;
    for (const std::string& path : templates) {
        engine.log().clear();
        Object* made = loader.instantiate(path);
        outcome.push_back(path + " -> " + (made ? made->path() : std::string("nothing")));
        for (const std::string& error : linesAt(engine.log(), LogLevel::Error))
            outcome.push_back(error);
    }
    return outcome;
}

TEST_F(SceneLoading, TemplatesReadAheadArePlacedAndRefusedAsWhenReadOnPlacing) {
    const std::vector<std::string> templates = {
        "Prefabs/Stop",  "Prefabs/Broken", "Prefabs/BadReference", "Prefabs/Pair",
        "Prefabs/LoopA", "Outside",        "Prefabs/Nope",         "Prefabs/Stop"};
    const std::vector<std::string> readOnPlacing = placeEach(templates, false);
    EXPECT_EQ(placeEach(templates, true), readOnPlacing);
    // Two runs that went wrong in the same way would also be equal, so one success and one refusal
    // are checked by their text.
    EXPECT_THAT(readOnPlacing, ::testing::Contains("Prefabs/Stop -> /Stop"));
    EXPECT_THAT(readOnPlacing, ::testing::Contains("Template 'Outside' could not be loaded: the "
                                                   "path 'resources/Outside.json' leads outside "
                                                   "the content folder"));
}

TEST_F(SceneLoading, ResourcesAreFoundOnlyInsideTheContentFolder) {
    EXPECT_TRUE(loader.resourceExists("Prefabs/Stop"));
    EXPECT_FALSE(loader.resourceExists("Prefabs/Nope"));
    // This path leads out by its own text, while "Outside" below is a plain name whose file leads
    // out.
    EXPECT_FALSE(loader.resourceExists("../secret"));
    EXPECT_FALSE(loader.resourceExists("Outside"));
}

// The rotation of an entry is yaw about Y, then pitch about the turned X, then roll about the
// turned Z; the cases with two angles tell that order from the others.
TEST(SceneRotation, EulerDegreesTurnYawThenPitchThenRoll) {
    struct Case {
        glm::vec3 degrees;
        glm::vec3 local;
        glm::vec3 turned;
    };
    // Take degrees (90, 90, 0) and the point (0, 0, 1). Pitch about the turned X means that the
    // pitch acts on the local point first, giving (0, -1, 0), which the yaw about Y leaves alone.
    // The opposite order would give (1, 0, 0).
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},  {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},  {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
    };
    Engine engine;
    Registry registry;
    SceneReader reader(registry, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(Json({c.degrees.x, c.degrees.y, c.degrees.z}).dump());
        Scene scene(engine, "Turns", -1);
        Json document = {
            {"objects",
             {{{"name", "Bus"}, {"rotation", {c.degrees.x, c.degrees.y, c.degrees.z}}}}}};
        SceneReader::Result built = reader.buildScene(document, scene);
        // Stops here on an error, since roots.at(0) would throw if nothing was built.
        ASSERT_EQ(built.error, "");
        expectNear(built.roots.at(0)->localRotation() * c.local, c.turned);
    }
}

}  // namespace
}  // namespace bl::scenetest
