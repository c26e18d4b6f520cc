/*
 * Runs the same checks over the city, parking and off-road level screens, which differ in their
 * progress key, mode and event text but share one unlocking rule. A table row supplies those
 * differences and a way to reach the screen, and each table-driven test builds a fresh engine and
 * menu per row. Stored progress is the index of the highest unlocked button, read when a screen is
 * first opened, so tests write it before open(). CommonInfo and the analytics instance are static
 * and outlive an engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "menu/MenuScene.h"
#include "state/CommonInfo.h"

namespace busline {
namespace {

using testing::MenuScene;

// The three screens, each with its keys, reached the same way.
struct Screen {
    const char* name;
    // The three keys differ by a letter or two, so a screen that used its neighbour's key would
    // fail its own row here.
    const char* progressKey;
    Modes mode;
    const char* eventPrefix;
    // Picks the screen out of a menu that does not exist yet when the table is built; each test
    // passes in its own.
    std::function<LevelScreen*(MenuScene&)> of;
    // Takes the engine alone, because a reward can arrive when no screen object is left to call.
    std::function<void(bl::Engine&)> rewardedUnlock;
};

const Screen screens[] = {
    {"city", "PlayedLevels", Modes::CityMode, "City Mode Level No.",
     [](MenuScene& m) -> LevelScreen* { return m.city; }, &LevelManager::rewardedUnlock},
    {"parking", "PlayedLevel", Modes::ParkingMode, "Parking Level No.",
     [](MenuScene& m) -> LevelScreen* { return m.parking; }, &LevelManagerParking::rewardedUnlock},
    {"off-road", "PlayLevel", Modes::OffRoad, "OffRoad Level No.",
     [](MenuScene& m) -> LevelScreen* { return m.offRoad; }, &LevelManagerOffRoad::rewardedUnlock},
};

// Opens a screen as the mode choice does; its first frame comes with the next frame.
LevelScreen* open(MenuScene& m, const Screen& screen) {
    LevelScreen* s = screen.of(m);
    s->object().setActive(true);
    m.engine.runFrame(0);
    return s;
}

bool playable(const bl::ObjectHandle& button) { return button->get<bl::Button>()->interactable; }
// The lock is the button's first child. The button must have a child, since front() on an empty
// list is undefined.
bool lockShown(const bl::ObjectHandle& button) { return button->children().front()->activeSelf(); }

TEST(LevelScreens, ButtonsAreUnlockedUpToTheStoredProgress) {
    for (const Screen& screen : screens) {
        // -1 stands for a save without the key, which has to behave like 0. With ten buttons, 10,
        // 12 and 40 lie past the last index, 9, and simply unlock the whole row.
        for (int progress : {-1, 0, 3, 10, 12, 40}) {
            bl::Engine e;
            if (progress >= 0) e.store().writeInt(screen.progressKey, progress);
            MenuScene m(e, 10, 10, 10);
            m.start();
            // A mode that no row of the table uses, so the check below passes only if opening the
            // screen set it.
            CommonInfo::currentMode = Modes::OpenWorld;
            LevelScreen* s = open(m, screen);
            EXPECT_EQ(CommonInfo::currentMode, screen.mode) << screen.name;
            for (int i = 0; i < 10; ++i) {
                const bool unlocked = i <= (progress < 0 ? 0 : progress);
                EXPECT_EQ(playable(s->levelButtons[i]), unlocked)
                    << screen.name << " " << progress << " " << i;
                EXPECT_EQ(lockShown(s->levelButtons[i]), !unlocked)
                    << screen.name << " " << progress << " " << i;
            }
        }
    }
}

TEST(LevelScreens, AButtonWithoutChildrenIsSwitchedWithoutALock) {
    bl::Engine e;
    MenuScene m(e);
    bl::Object* bare = m.s->create("Bare", &m.city->object());
    bl::Registry::attach<bl::Button>(*bare);
    // Added before start(), so the screen meets the childless button during its own setup and must
    // not reach for a lock there.
    m.city->levelButtons.push_back(bare);
    m.start();
    open(m, screens[0]);
    EXPECT_FALSE(bare->get<bl::Button>()->interactable);
    e.store().writeInt("PlayedLevels", 20);
    m.city->UnlockNextLevel();  // past the last button: nothing changes
    EXPECT_EQ(e.store().readInt("PlayedLevels", 0), 20);
}

TEST(LevelScreens, UnlockNextLevelStopsAtTheLastButton) {
    for (const Screen& screen : screens) {
        // With ten buttons the last index is 9: progress 8 moves to 9, and 9 stays. A stored 14 is
        // left as it is, not pulled back to 9.
        struct Case {
            int before, after;
        } cases[] = {{3, 4}, {0, 1}, {8, 9}, {9, 9}, {14, 14}};
        for (auto c : cases) {
            bl::Engine e;
            e.store().writeInt(screen.progressKey, c.before);
            MenuScene m(e, 10, 10, 10);
            m.start();
            LevelScreen* s = open(m, screen);
            s->UnlockNextLevel();
            EXPECT_EQ(e.store().readInt(screen.progressKey, 0), c.after)
                << screen.name << " " << c.before;
            // Progress 14 has no button to look at, so the index is checked first.
            if (c.after < 10) {
                EXPECT_TRUE(playable(s->levelButtons[c.after])) << screen.name << " " << c.before;
                EXPECT_FALSE(lockShown(s->levelButtons[c.after]));
            }
            if (c.after + 1 < 10) {
                EXPECT_FALSE(playable(s->levelButtons[c.after + 1]));
            }
        }
    }
}

TEST(LevelScreens, ARewardedUnlockAfterTheMenuWasLeftStillCountsTheScreensButtons) {
    for (const Screen& screen : screens) {
        bl::Engine e;
        e.store().writeInt(screen.progressKey, 8);
        {
            // The inner scope destroys the menu helper, while the engine and what it learned about
            // the screen live on.
            MenuScene m(e, 10, 10, 10);
            m.start();
            open(m, screen);
        }
        e.setActiveScene(std::make_unique<bl::Scene>(e, "City", 4));  // the menu is gone
        screen.rewardedUnlock(e);
        // Ten buttons were counted while the screen was shown, so the first reward moves 8 to 9
        // and the second finds nothing left to unlock.
        EXPECT_EQ(e.store().readInt(screen.progressKey, 0), 9) << screen.name;
        screen.rewardedUnlock(e);
        EXPECT_EQ(e.store().readInt(screen.progressKey, 0), 9) << screen.name;
    }
}

TEST(LevelScreens, ANewEngineKnowsNoButtonCountFromAnEarlierRun) {
    for (const Screen& screen : screens) {
        {
            // This engine counts ten buttons and is then destroyed. Were the count kept in a
            // static, the next engine would inherit it and move 3 to 4.
            bl::Engine earlier;
            MenuScene m(earlier, 10, 10, 10);
            m.start();
            open(m, screen);
        }
        // A run that never showed the screen: the skip has no levels to unlock within.
        bl::Engine e;
        e.store().writeInt(screen.progressKey, 3);
        screen.rewardedUnlock(e);
        EXPECT_EQ(e.store().readInt(screen.progressKey, 0), 3) << screen.name;
    }
}

TEST(LevelScreens, SelectingALevelStartsItAndLogsItsEvent) {
    for (const Screen& screen : screens) {
        bl::Engine e;
        MenuScene m(e);
        auto* analytics = m.s->create("Analytics")->add<testing::RecordingAnalytics>();
        // The instance is static, so it is set anew for each engine; a handle from the previous
        // round would refer to a destroyed object.
        AnalyticsScript::instance = analytics->handle<AnalyticsScript>();
        m.start();
        LevelScreen* s = open(m, screen);
        s->LevelSelection(5);
        EXPECT_EQ(CommonInfo::currentLevel, 5);
        EXPECT_TRUE(m.active(s->loading)) << screen.name;
        EXPECT_EQ(analytics->events,
                  std::vector<std::string>{screen.eventPrefix + std::string("5")});
    }
}

TEST(LevelScreens, WithoutAnalyticsTheLevelStillStarts) {
    bl::Engine e;
    MenuScene m(e);
    m.start();
    LevelScreen* s = open(m, screens[1]);
    s->LevelSelection(2);
    EXPECT_EQ(CommonInfo::currentLevel, 2);
    EXPECT_TRUE(m.active(s->loading));
}

TEST(LevelScreens, ReopeningAScreenKeepsItsButtonsAndTheMode) {
    bl::Engine e;
    MenuScene m(e);
    m.start();
    open(m, screens[0]);
    m.city->object().setActive(false);
    CommonInfo::currentMode = Modes::ParkingMode;
    // Progress 5 would unlock button 5 if the setup ran again. It stays locked and the mode stays
    // ParkingMode, which shows that the setup belongs to the first opening alone.
    e.store().writeInt("PlayedLevels", 5);
    open(m, screens[0]);
    EXPECT_EQ(CommonInfo::currentMode, Modes::ParkingMode);
    EXPECT_FALSE(playable(m.city->levelButtons[5]));
}

}  // namespace
}  // namespace busline
