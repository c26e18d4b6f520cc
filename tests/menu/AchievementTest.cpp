/*
 * Drives the achievements panel and its manager inside a live engine and reads the outcome from
 * the buttons and the key store. Completions go in through the manager; opening the panel and
 * running a frame turns that progress into pressable rows, and a press adds coins and stores a
 * claimed flag. A completion therefore has to be reported before the opening that should show it.
 * The manager is reached through a static Instance, whose survival across scenes and against a
 * second copy is tested on its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "menu/Achievement.h"
#include "menu/AchievementManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/KeyStore.h"
#include "startup/GameClasses.h"
#include "state/Keys.h"

namespace busline {
namespace {

// The achievements panel with its five claim buttons, closed, in a live scene.
class AchievementPanel : public ::testing::Test {
protected:
    // No frame runs in here: the panel is already switched off when its component is attached, and
    // the claim handles are filled before open() gives it a first frame.
    void SetUp() override {
        registerGameClasses(engine.addSystem(std::make_unique<bl::Registry>()));
        panel = engine.activeScene().create("Achievements");
        panel->setActive(false);
        achievement = bl::Registry::attach<Achievement>(*panel);
        bl::Handle<bl::Button>* rows[5] = {&achievement->claim, &achievement->claim2,
                                           &achievement->claim3, &achievement->claim4,
                                           &achievement->claim5};
        for (int k = 0; k < 5; ++k) {
            bl::Object* row = engine.activeScene().create("Claim " + std::to_string(k), panel);
            buttons[k] = bl::Registry::attach<bl::Button>(*row);
            *rows[k] = buttons[k];
        }
    }
    void open() {
        panel->setActive(true);
        engine.runFrame(0);
    }
    void close() { panel->setActive(false); }
    // The flow controller's report of a city completion, through the manager.
    void completions(int n) {
        // Attaching sets Instance at once, without a frame, which the call below relies on. Later
        // reports in the same test reuse that manager.
        if (!AchievementManager::Instance) {
            bl::Registry::attach<AchievementManager>(*engine.activeScene().create("Manager"));
        }
        AchievementManager::Instance->OnLevelComplete(n);
    }
    int coins() { return engine.store().readInt(Keys::TotalCash, 0); }
    std::vector<bool> openRows() {
        std::vector<bool> out;
        for (auto* b : buttons)
            out.push_back(b->interactable);
        return out;
    }

    bl::Engine engine;
    bl::Object* panel = nullptr;
    Achievement* achievement = nullptr;
    bl::Button* buttons[5] = {};
};

TEST_F(AchievementPanel, RowsOpenForReachedAndUnclaimedMilestones) {
    struct Case {
        int completions;
        std::vector<bool> open;
    } cases[] = {{0, {false, false, false, false, false}},
                 {3, {true, true, false, false, false}},
                 {9, {true, true, true, true, true}}};
    // The cases share one engine and its store, so progress adds up; the counts rise from 0 to 3
    // to 9, and no case needs a milestone taken back.
    for (const auto& c : cases) {
        completions(c.completions);
        open();
        EXPECT_EQ(openRows(), c.open) << c.completions << " completions";
        close();
    }
}

TEST_F(AchievementPanel, EachRewardIsPaidOnceAndStaysClaimed) {
    completions(3);
    open();
    // An accepted press returns an empty string, a refused one returns some text.
    EXPECT_EQ(buttons[1]->click(), "");
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(engine.store().readInt("SecondRewardClaimed", 0), 1);
    EXPECT_FALSE(buttons[1]->interactable);
    EXPECT_NE(buttons[1]->click(), "") << "a claimed row takes no more presses";
    close();
    open();
    EXPECT_FALSE(buttons[1]->interactable) << "reopening the panel keeps it claimed";
    EXPECT_TRUE(buttons[0]->interactable);
    EXPECT_EQ(coins(), 500);
}

TEST_F(AchievementPanel, NineCompletionsPayAllFiveRewards) {
    completions(9);
    open();
    for (auto* b : buttons)
        EXPECT_EQ(b->click(), "");
    EXPECT_EQ(coins(), 250 + 500 + 1000 + 1250 + 1500);
    EXPECT_EQ(engine.store().readInt("FifthRewardClaimed", 0), 1);
}

TEST(AchievementManager, FirstOneLivesOnAndLaterCopiesRemoveThemselves) {
    bl::Engine engine;
    registerGameClasses(engine.addSystem(std::make_unique<bl::Registry>()));
    bl::Object* first = engine.activeScene().create("Manager");
    bl::Registry::attach<AchievementManager>(*first);
    engine.setActiveScene(std::make_unique<bl::Scene>(engine, "Next", 3));
    ASSERT_TRUE(AchievementManager::Instance) << "kept across the scene load";

    // Held as a handle because the frame below destroys the object: the handle then tests false,
    // where a plain pointer would dangle.
    bl::ObjectHandle copy = engine.activeScene().create("Another manager");
    bl::Registry::attach<AchievementManager>(*copy);
    engine.runFrame(0);
    EXPECT_FALSE(copy);
    EXPECT_EQ(&AchievementManager::Instance->object(), first);

    engine.store().writeInt(Keys::LevelsCompleted, 6);
    AchievementManager::Instance->OnLevelComplete(7);
    EXPECT_EQ(engine.store().readInt("SevenLevelsCompleted", 0), 1);
    EXPECT_FALSE(engine.store().has("NineLevelsCompleted"));
}

}  // namespace
}  // namespace busline
