#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioPlacement.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClickSound.h"

namespace bl {
namespace {

struct PlacementCase {
    const char* name;
    bool listener;
    glm::vec3 at;
    SpatialSettings settings;
    float gain;
    float pan;
};

// The listener stands at the origin with its right along +x.
TEST(AudioPlacementTest, GainFallsWithDistanceAndPanFollowsTheSide) {
    const SpatialSettings spatial{1, 10, 200};
    const PlacementCase cases[] = {
        {"no listener: as a 2D sound", false, {50, 0, 0}, spatial, 1, 0},
        {"a 2D source far off", true, {150, 0, 0}, {0, 10, 200}, 1, 0},
        {"within the full-volume distance", true, {0, 0, 5}, spatial, 1, 0},
        {"twice that distance, ahead", true, {0, 0, 20}, spatial, 0.5f, 0},
        {"on the right", true, {20, 0, 0}, spatial, 0.5f, 1},
        {"on the left", true, {-20, 0, 0}, spatial, 0.5f, -1},
        {"fading out near the far end", true, {0, 0, 180}, spatial, 10.0f / 180 * 0.5f, 0},
        {"beyond the far end", true, {0, 0, 250}, spatial, 0, 0},
        {"half spatial, out of reach", true, {0, 0, 250}, {0.5f, 10, 200}, 0.5f, 0},
        {"a far end nearer than the full-volume one", true, {0, 0, 20}, {1, 30, 5}, 1, 0},
    };
    for (const PlacementCase& c : cases) {
        std::optional<ListenerPose> listener;
        if (c.listener) listener = ListenerPose{{0, 0, 0}, {1, 0, 0}};
        AudioPlacement p = placeSound(listener, c.at, c.settings);
        EXPECT_NEAR(p.gain, c.gain, 1e-4) << c.name;
        EXPECT_NEAR(p.pan, c.pan, 1e-4) << c.name;
    }
}

// Records what the backend is handed at the end of each frame.
struct RecordingBackend : AudioBackend {
    void mix(AudioSystem& audio) override {
        ++frames;
        for (const AudioShot& s : audio.shots())
            shots.push_back(s.clip + "@" + std::to_string(s.volumeScale));
        sources = audio.sources().size();
    }
    int frames = 0;
    size_t sources = 0;
    std::vector<std::string> shots;
};

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { audio.setBackend(&backend); }
    void TearDown() override { audio.setBackend(nullptr); }

    AudioSource* source(const std::string& name) {
        AudioSource* s = engine.activeScene().create(name)->add<AudioSource>();
        engine.runFrame(0);
        return s;
    }

    Engine engine;
    AudioSystem& audio = AudioSystem::of(engine);
    RecordingBackend backend;
};

// A shot plays over the source's own sound: it reaches the backend once, with its volume
// share, and leaves the source's own play alone.
TEST_F(AudioSourceTest, AShotReachesTheBackendOnceAndLeavesThePlayAlone) {
    AudioSource* s = source("Bus");
    s->clip = "engine-idle";
    s->loop = true;
    s->Play();
    s->playShot("crash", 0.5f);
    engine.runFrame(0.1);
    engine.runFrame(0.1);
    EXPECT_EQ(backend.shots, std::vector<std::string>{"crash@" + std::to_string(0.5f)});
    EXPECT_EQ(s->starts(), 1);
    EXPECT_EQ(s->playCount(), 2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip, "engine-idle");
}

// A source on an inactive object plays nothing: no shot, and the backend does not see it.
TEST_F(AudioSourceTest, AnInactiveSourceIsNotHeard) {
    AudioSource* s = source("Off");
    s->clip = "click";
    s->object().setActive(false);
    s->PlayOneShot();
    engine.runFrame(0.1);
    EXPECT_TRUE(backend.shots.empty());
    EXPECT_EQ(backend.sources, 0u);
    EXPECT_FALSE(s->isPlaying());
}

// Play on awake plays every time the source comes on, as a warning light's beep does.
TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceComesOn) {
    Object* light = engine.activeScene().create("Light");
    light->setActive(false);
    AudioSource* s = light->add<AudioSource>();
    s->playOnAwake = true;
    s->clipLength = 0.25f;
    for (int i = 0; i < 3; ++i) {
        light->setActive(true);
        engine.runFrame(0.5);
        light->setActive(false);
        engine.runFrame(0.5);
    }
    EXPECT_EQ(s->starts(), 3);
}

// The first listener that is on is the one heard from; with none, there is no listener.
TEST_F(AudioSourceTest, TheFirstListenerThatIsOnIsHeardFrom) {
    EXPECT_FALSE(audio.listener());
    Object* a = engine.activeScene().create("Camera A");
    a->setLocalPosition({1, 2, 3});
    a->add<AudioListener>();
    Object* b = engine.activeScene().create("Camera B");
    b->setLocalPosition({7, 8, 9});
    b->add<AudioListener>();
    engine.runFrame(0);
    ASSERT_TRUE(audio.listener());
    EXPECT_EQ(audio.listener()->position, glm::vec3(1, 2, 3));
    a->setActive(false);
    EXPECT_EQ(audio.listener()->position, glm::vec3(7, 8, 9));
}

// A pressed button plays the click of the nearest click sound above it; a refused press
// (not interactable) is silent.
TEST_F(AudioSourceTest, APressedButtonPlaysTheNearestClickAboveIt) {
    Scene& scene = engine.activeScene();
    Object* canvas = scene.create("Canvas");
    Object* panel = scene.create("Panel", canvas);
    Object* far = scene.create("Far Click", canvas);
    Object* near = scene.create("Near Click", panel);
    AudioSource* farSound = far->add<AudioSource>();
    AudioSource* nearSound = near->add<AudioSource>();
    canvas->add<ClickSound>()->source = farSound;
    panel->add<ClickSound>()->source = nearSound;
    Button* button = scene.create("Button", panel)->add<Button>();
    engine.runFrame(0);

    EXPECT_EQ(button->click(), "");
    EXPECT_EQ(nearSound->playCount(), 1);
    EXPECT_EQ(farSound->playCount(), 0);
    button->interactable = false;
    EXPECT_NE(button->click(), "");
    EXPECT_EQ(nearSound->playCount(), 1);
}

}  // namespace
}  // namespace bl
