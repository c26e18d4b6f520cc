/*
 * Plays the game's profile scene the way a player does and checks what ends up on screen and in
 * the store. ProfileScreen owns an engine with the scene loader and offers short helpers that
 * address objects by their path below "/Profile/". The steps follow a fixed order: gender,
 * picture, details, summary, then the daily-reward scene. Anything a test wants to find in the
 * store at the start has to be written before open() loads the scene. The rule for ages is also
 * tested directly, without a scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "startup/GameClasses.h"
#include "startup/ProfileManager.h"

namespace busline {
namespace {

// The game's own profile scene, played through its buttons and fields.
class ProfileScreen {
public:
    // Has to be asked for, since declaring the copy constructor below removes the implicit one.
    // Copying is off because the references in a copy would still point into the first object's
    // engine.
    ProfileScreen() = default;
    ProfileScreen(const ProfileScreen&) = delete;
    ProfileScreen& operator=(const ProfileScreen&) = delete;

    void open() {
        registerGameClasses(registry);
        ASSERT_TRUE(loader.readBuildList());
        ASSERT_TRUE(loader.load("Profile"));
        engine.runFrame(0);
        engine.runFrame(0);
    }
    // The path must exist, as the helpers below use the result at once; a wrong one is reported by
    // name first.
    bl::Object* at(const std::string& path) {
        bl::Object* o = engine.activeScene().find("/Profile/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    std::string press(const std::string& path) { return at(path)->get<bl::Button>()->click(); }
    // Unlike open() without an argument, which loads the scene, this tells whether a panel is
    // showing. It takes the parents into account, so a panel inside a hidden step counts as
    // closed.
    bool open(const std::string& path) { return at(path)->activeInHierarchy(); }
    bool interactable(const std::string& path) { return at(path)->get<bl::Button>()->interactable; }
    void type(const std::string& field, const std::string& text) {
        at("Details/" + field)->get<bl::InputField>()->SetText(text);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(1.0 / 30);
    }
    bl::KeyStore& store() { return engine.store(); }

    // Declared before the references that are initialised from it.
    bl::Engine engine;
    bl::Registry& registry = engine.addSystem(std::make_unique<bl::Registry>());
    bl::SceneLoader& loader =
        engine.addSystem(std::make_unique<bl::SceneLoader>(engine, registry, "content"));
};

class ProfileManagerTest : public ::testing::Test, public ProfileScreen {};

TEST_F(ProfileManagerTest, AStoredProfileSkipsTheScreenButTwoOfThreeKeysDoNot) {
    struct Case {
        bool name, age, picture;
        bool skipped;
    };
    for (Case c : {Case{true, true, true, true}, Case{true, true, false, false},
                   Case{false, true, true, false}}) {
        SCOPED_TRACE(std::to_string(c.name) + std::to_string(c.age) + std::to_string(c.picture));
        // A screen of its own for each case, so that keys written for one case are not found by
        // the next.
        ProfileScreen t;
        // The keys go in before open(), because the scene decides at its start whether to skip
        // itself. All three are needed: with the picture or the name missing, the gender step
        // shows.
        if (c.name) t.store().writeText(ProfileManager::NameKey, "Ana");
        if (c.age) t.store().writeText(ProfileManager::AgeKey, "27");
        if (c.picture) t.store().writeInt(ProfileManager::PictureKey, 2);
        t.open();
        t.frames(2);
        EXPECT_EQ(t.engine.activeScene().name(), c.skipped ? "DAilyReward" : "Profile");
        if (!c.skipped) {
            EXPECT_TRUE(t.open("Gender"));
        }
    }
}

TEST_F(ProfileManagerTest, SaveOpensOnlyForANameAndAWholeNumberAge) {
    struct Case {
        const char* name;
        const char* age;
        bool valid;
    };
    open();
    // The way to the details step; a picture has to be picked before Next can be pressed.
    press("Gender/Male");
    press("Picture Step/Male Pictures/Pictures/Picture 1");
    press("Picture Step/Next");
    // Spaces around either text are ignored, but one inside the age is not, and a name of spaces
    // alone counts as empty. A sign needs at least one digit after it. All cases run on the same
    // open screen, so Save also has to switch off again after a valid entry.
    for (Case c : {Case{"Ana", "27", true}, Case{"  Ana ", " 27 ", true}, Case{"   ", "27", false},
                   Case{"Ana", "", false}, Case{"Ana", "27a", false}, Case{"Ana", "2 7", false},
                   Case{"Ana", "-3", true}, Case{"Ana", "+0", true}, Case{"Ana", "+", false}}) {
        SCOPED_TRACE(std::string("'") + c.name + "' '" + c.age + "'");
        type("Name", c.name);
        type("Age", c.age);
        EXPECT_EQ(interactable("Details/Save"), c.valid);
    }
}

// The age field of the scene takes three characters; the rule itself holds for any 32-bit age.
TEST(ProfileAge, AnOptionalSignAndDigitsWithinThirtyTwoBits) {
    struct Case {
        const char* text;
        // Empty for text that is no age, which keeps it apart from a real 0 such as "+0".
        std::optional<int> age;
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 by itself does not fit an
    // int. That same number as text is one past the top and is refused, not wrapped or cut to the
    // limit.
    for (Case c :
         {Case{"27", 27}, Case{"-3", -3}, Case{"+0", 0}, Case{"2147483647", 2147483647},
          Case{"-2147483648", -2147483647 - 1}, Case{"2147483648", std::nullopt},
          Case{"", std::nullopt}, Case{"-", std::nullopt}, Case{"+-1", std::nullopt},
          Case{"1e3", std::nullopt}, Case{"0x1F", std::nullopt}, Case{"27a", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProfileManager::parseAge(c.text), c.age);
    }
}

TEST_F(ProfileManagerTest, PictureIndexTwoOfTheFemaleSetAfterFourMalesIsStoredAsSixTrimmed) {
    open();
    EXPECT_FALSE(interactable("Picture Step/Next"));
    press("Gender/Female");
    EXPECT_TRUE(open("Picture Step/Female Pictures"));
    EXPECT_FALSE(open("Gender"));
    // Picture index 2 of the female set, after another pick.
    press("Picture Step/Female Pictures/Pictures/Picture 2");
    // Picking is exclusive: the tick has to leave Picture 2 and appear on Picture 3.
    press("Picture Step/Female Pictures/Pictures/Picture 3");
    EXPECT_FALSE(
        at("Picture Step/Female Pictures/Pictures/Picture 2/Tick")->get<bl::Image>()->enabled());
    EXPECT_TRUE(
        at("Picture Step/Female Pictures/Pictures/Picture 3/Tick")->get<bl::Image>()->enabled());
    EXPECT_EQ(press("Picture Step/Next"), "");
    EXPECT_TRUE(open("Details"));
    type("Name", "  Ana Lee ");
    type("Age", " 27 ");
    EXPECT_EQ(press("Details/Save"), "");

    EXPECT_EQ(store().describe(ProfileManager::NameKey)->text, "Ana Lee");
    EXPECT_EQ(store().describe(ProfileManager::AgeKey)->text, "27");
    // The names count from 1 and the indices from 0, so Picture 3 is index 2, and the four male
    // pictures before it make 4 + 2 = 6. The default of -1 would show a key that was never
    // written.
    EXPECT_EQ(store().readInt(ProfileManager::PictureKey, -1), 6);
    EXPECT_TRUE(open("Summary"));
    EXPECT_EQ(at("Summary/Name")->get<bl::Text>()->text, "Name: Ana Lee");
    EXPECT_EQ(at("Summary/Age")->get<bl::Text>()->text, "Age: 27");

    press("Summary/Ok");
    frames(2);
    EXPECT_EQ(engine.activeScene().name(), "DAilyReward");
}

// The summary shows the picked tile, in its own colour; the stored name holds no control or
// reordering characters, and the trimmed text counts against the limits.
TEST_F(ProfileManagerTest, TheSummaryShowsThePickedTileAndTheTypedNameAsKept) {
    open();
    press("Gender/Male");
    press("Picture Step/Male Pictures/Pictures/Picture 2");
    press("Picture Step/Next");
    // An ideographic space, a right-to-left override, a pop of that override, a bell and a
    // no-break space surround the name. All of them have to go, while the plain space between the
    // two words stays.
    type("Name", "\u3000\u202EAna\u202C Lee\x07\u00A0");
    // Four characters for a field that takes three: cutting before trimming would leave "  2" and
    // store an age of 2.
    type("Age", "  27");
    EXPECT_EQ(press("Details/Save"), "");
    EXPECT_EQ(store().describe(ProfileManager::NameKey)->text, "Ana Lee");
    EXPECT_EQ(store().describe(ProfileManager::AgeKey)->text, "27");
    const bl::Image* tile = at("Picture Step/Male Pictures/Pictures/Picture 2")->get<bl::Image>();
    const bl::Image* shown = at("Summary/Picture")->get<bl::Image>();
    EXPECT_EQ(shown->sprite, tile->sprite);
    EXPECT_EQ(shown->color, tile->color);
    // Without this the comparison above would also hold if neither image had been given a colour.
    EXPECT_NE(shown->color, bl::Color{}) << "the tiles are coloured, not white";
}

}  // namespace
}  // namespace busline
