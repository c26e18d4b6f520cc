/*
 * Builds a small five-level screen by hand and checks how it turns stored flags into open levels,
 * sets time and volume on start, and reacts to a choice. The helper assembles the scene without
 * activating it, so a test can prepare the store and the engine first and then call start(), which
 * hands the scene over and runs the frame in which the screen applies those values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "menu/LevelSelection.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "startup/GameClasses.h"

namespace busline {
namespace {

// The scripted-city screen with five levels: buttons not interactable, locks shown.
struct ScriptedScreen {
    // The scene is built on the heap and only its ownership moves later, so the pointers and
    // handles taken here stay good after start().
    explicit ScriptedScreen(bl::Engine& e) : engine(e) {
        registerGameClasses(engine.addSystem(std::make_unique<bl::Registry>()));
        auto scene = std::make_unique<bl::Scene>(engine, "ScriptedMenu", 8);
        bl::Object* root = scene->create("Levels");
        screen = bl::Registry::attach<LevelSelection>(*root);
        screen->LevelPanel = scene->create("Panel", root);
        bl::Object* loading = scene->create("Loading", root);
        loading->setActive(false);
        screen->LoadingPanel = loading;
        for (int i = 0; i < 5; ++i) {
            bl::Object* b = scene->create("Level " + std::to_string(i), screen->LevelPanel.get());
            // Buttons begin closed with their locks showing, so an open level can only be the
            // screen's own doing.
            bl::Registry::attach<bl::Button>(*b)->interactable = false;
            screen->UnLockbtn.push_back(b);
            screen->Lockbtn.push_back(scene->create("Lock " + std::to_string(i), b));
        }
        pending = std::move(scene);
    }
    // Call it once: it gives the pending scene away and leaves that pointer null.
    void start() {
        engine.setActiveScene(std::move(pending));
        engine.runFrame(0);
    }
    // Both halves must agree; a pressable button under a visible lock counts as still locked.
    bool unlocked(int i) const {
        return screen->UnLockbtn[i]->get<bl::Button>()->interactable &&
               !screen->Lockbtn[i]->activeSelf();
    }

    bl::Engine& engine;
    LevelSelection* screen = nullptr;
    std::unique_ptr<bl::Scene> pending;
};

TEST(LevelSelectionScreen, OpensExactlyTheLevelsStoredAsOne) {
    bl::Engine e;
    e.store().writeInt("UnlockLevel0", 1);
    e.store().writeInt("UnlockLevel2", 1);
    // A value other than 1 does not open the level, so 2 leaves it locked just like a missing key.
    e.store().writeInt("UnlockLevel3", 2);
    ScriptedScreen s(e);
    s.start();
    const bool expected[] = {true, false, true, false, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.unlocked(i), expected[i]) << i;
}

TEST(LevelSelectionScreen, StartRunsTimeAndAppliesTheMuteFlag) {
    struct Case {
        int music;
        bool stored;
        // A missing key and a stored 0 both give full volume; 1 and even -3 mute.
        float volume;
    } cases[] = {{0, false, 1}, {0, true, 1}, {1, true, 0}, {-3, true, 0}};
    for (auto c : cases) {
        bl::Engine e;
        if (c.stored) e.store().writeInt("Music", c.music);
        // Volume 0.5 and time scale 0 are values the screen never leaves behind in these cases, so
        // a start that skipped either setting would show.
        bl::AudioSystem::of(e).setListenerVolume(0.5f);
        e.setTimeScale(0);
        ScriptedScreen s(e);
        s.start();
        EXPECT_FLOAT_EQ(bl::AudioSystem::of(e).listenerVolume(), c.volume) << c.music;
        EXPECT_DOUBLE_EQ(e.timeScale(), 1);
    }
}

TEST(LevelSelectionScreen, SelectingALevelSetsItAndShowsTheLoadingPanel) {
    bl::Engine e;
    ScriptedScreen s(e);
    s.start();
    s.screen->LevelSelect(3);
    EXPECT_EQ(LevelSelection::Level, 3);
    EXPECT_FALSE(s.screen->LevelPanel->activeSelf());
    EXPECT_TRUE(s.screen->LoadingPanel->activeSelf());
}

}  // namespace
}  // namespace busline
