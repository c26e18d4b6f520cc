/*
 * Writes values through the registry's field descriptions, as a scene file or the console would,
 * and checks the validation behind them. A write returns an empty string when it is accepted and
 * the reason when it is refused; after a refusal the stored value must be unchanged. Component
 * fields are written on a fresh object, while run statics are located through the engine and
 * outlive each test, so the test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "startup/GameClasses.h"
#include "state/CommonInfo.h"
#include "state/LevelHost.h"

namespace busline {
namespace {

// Fills the resolver argument that write() requires. The values here are plain numbers, so no
// lookup by name has to succeed.
struct NoObjects : bl::RefResolver {
    bl::Object* findObject(std::string_view) const override { return nullptr; }
};

// A running level of the city with a list of three levels.
class ThreeLevels : public LevelHost {
public:
    // The mode and the level count are what matter here: with CityMode current, three levels allow
    // the indices 0 to 2. The other answers are neutral fillers.
    Modes levelMode() const override { return Modes::CityMode; }
    bl::ObjectHandle levelBus() const override { return {}; }
    int playedLevel() const override { return 0; }
    int levelCount() const override { return 3; }
    const LevelInfo* levelRecord() const override { return nullptr; }
};

// One refused write. The reason is only a part of the expected message, so wording around it can
// change without breaking the row.
struct Refused {
    const char* className;
    const char* field;
    bl::Json value;
    const char* reason;
};

// Values the game cannot work with, as a scene file or the console would write them.
const Refused kRefused[] = {
    {"AdvancedFuelSystem", "maxFuel", 0, "0 is refused: a tank holds more than 0 units"},
    {"AdvancedFuelSystem", "maxFuel", -5, "-5 is refused"},
    {"AdvancedFuelSystem", "currentFuel", 101, "from 0 up to maxFuel"},
    {"AdvancedFuelSystem", "currentFuel", -1, "from 0 up to maxFuel"},
    {"AdvancedFuelSystem", "refuelTime", -2, "a negative time"},
    {"AdvancedFuelSystem", "refuelCoinCost", -50, "less than 0 coins"},
    {"AdvancedFuelSystem", "warningDisplayTime", -1, "a negative time"},
    {"TimeManager", "totalLevelTime", -10, "a negative time"},
    {"TimeManager", "currentTime", -0.5, "cannot be negative"},
    {"TypewriterEffect", "delay", -0.1, "a negative time"},
    {"SmoothLoader", "progressAnimationMultiplier", 0, "never fills the bar"},
    {"Waypoint", "stopSeconds", -3, "a negative time"},
    {"RigidBody", "mass", -1, "a negative mass"},
    {"RigidBody", "drag", -0.1, "drag cannot be negative"},
};

TEST(GameFields, ValuesTheGameCannotWorkWithAreRefusedWithTheReasonAndChangeNothing) {
    bl::Engine engine;
    bl::Registry registry;
    registerGameClasses(registry);
    NoObjects refs;
    for (const Refused& c : kRefused) {
        const bl::ClassInfo* info = registry.find(c.className);
        ASSERT_NE(info, nullptr) << c.className;
        // Each row gets its own new component, so no row depends on an earlier one. The row with
        // currentFuel 101 relies on this: it is refused because it exceeds the maxFuel a new
        // component starts with.
        bl::Component* component = info->create(*engine.activeScene().create(c.className));
        // Field access takes this pointer, not the component itself. Passing the component would
        // compile too, since any object pointer converts to void*, but the two addresses need not
        // be the same.
        void* self = info->self(component);
        const bl::FieldInfo* field = info->field(c.field);
        ASSERT_NE(field, nullptr) << c.className << "." << c.field;
        // Saved as JSON through the field's codec, which lets one comparison serve fields of every
        // type in the table.
        const bl::Json before = field->codec->save(field->locate(self));

        std::string error = field->write(self, c.value, refs);
        // An accepted write returns an empty string, in which no reason can be found, so a value
        // let through by mistake fails here as well.
        EXPECT_NE(error.find(c.reason), std::string::npos)
            << c.className << "." << c.field << " = " << c.value << ": " << error;
        EXPECT_EQ(field->codec->save(field->locate(self)), before) << c.className << "." << c.field;
    }
}

TEST(GameFields, AcceptedValuesGoThroughTheSetter) {
    bl::Engine engine;
    bl::Registry registry;
    registerGameClasses(registry);
    NoObjects refs;
    const bl::ClassInfo* info = registry.find("AdvancedFuelSystem");
    void* self = info->self(info->create(*engine.activeScene().create("Bus")));
    // The order matters: maxFuel becomes 40 first, and currentFuel is then checked against that
    // new limit, so 40 fits exactly and 41 does not.
    EXPECT_EQ(info->field("maxFuel")->write(self, 40, refs), "");
    EXPECT_EQ(info->field("currentFuel")->write(self, 40, refs), "");
    EXPECT_NE(info->field("currentFuel")->write(self, 41, refs), "") << "the tank is now 40";
    EXPECT_EQ(info->field("refuelTime")->write(self, 0, refs), "") << "0 fills at once";
    // Still 40 after the refused 41, this time read through the save of the whole component.
    EXPECT_EQ(info->save(self)["currentFuel"], 40);
}

TEST(GameFields, TheRunStaticsRefuseOutOfRangeIndices) {
    bl::Engine engine;
    bl::Registry registry;
    registerGameClasses(registry);
    NoObjects refs;
    const struct {
        const char* name;
        bl::Json value;
        const char* reason;
    } cases[] = {
        {"CommonInfo.currentMode", 4, "the modes are 0 city"},
        {"CommonInfo.currentMode", -1, "the modes are 0 city"},
        {"CommonInfo.currentLevel", -1, "levels are counted from 0"},
        {"CommonInfo.currentPlayer", -2, "buses are counted from 0"},
        {"DrivingControls.mode", 3, "the driving modes are"},
    };
    for (const auto& c : cases) {
        const auto* info = registry.findStatic(c.name);
        ASSERT_NE(info, nullptr) << c.name;
        // Statics belong to no object, so they are located from the engine instead of a self
        // pointer.
        const bl::Json before = info->codec->save(info->locate(engine));
        std::string error = info->write(engine, c.value, refs);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(info->codec->save(info->locate(engine)), before) << c.name;
    }
    const auto* level = registry.findStatic("CommonInfo.currentLevel");
    // CommonInfo is shared by the whole process; without restoring this, later tests would start
    // with the level left here.
    const int32_t kept = CommonInfo::currentLevel;
    EXPECT_EQ(level->write(engine, 3, refs), "") << "no level runs: its list is not known";
    EXPECT_EQ(CommonInfo::currentLevel, 3);

    // While a city level runs, the city's list bounds the level.
    const Modes keptMode = CommonInfo::currentMode;
    CommonInfo::currentMode = Modes::CityMode;
    auto* host = engine.activeScene().create("Level")->add<ThreeLevels>();
    // The upper bound depends on this handle: the same 3 that was accepted above is now refused,
    // and 2, the last of three levels, is taken.
    LevelHost::current = host->handle<LevelHost>();
    EXPECT_EQ(level->write(engine, 3, refs), "3 is refused: this mode has levels 0 to 2");
    EXPECT_EQ(level->write(engine, 2, refs), "");
    EXPECT_EQ(CommonInfo::currentLevel, 2);
    // Cleared while the engine still exists, since the static outlives the engine and its scene.
    // The checks above are EXPECTs, which carry on after a failure, so these three lines are
    // reached even then.
    LevelHost::current = nullptr;
    CommonInfo::currentLevel = kept;
    CommonInfo::currentMode = keptMode;
}

}  // namespace
}  // namespace busline
