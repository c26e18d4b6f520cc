/*
 * Tests the tables through which fields are loaded, saved and checked by name, and operations are
 * called. The sample classes list their members in describe, the registry turns each into a
 * ClassInfo, and the tests reach the objects through that. Writes and calls answer with text:
 * empty means done, anything else is the reason for the refusal. Object references in JSON are
 * paths, resolved by Paths in the active scene.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace bl {
namespace {

// A record, not a component: it lives by value in a list and has a name for use in error messages.
// Its setter checks before it assigns, so a refused wait leaves the old one.
struct Stop {
    static constexpr const char* recordName = "Stop";
    ObjectHandle marker;
    float wait = 0;
    std::string setWait(float seconds) {
        if (seconds < 0) return "a stop cannot wait a negative time";
        wait = seconds;
        return {};
    }
    static void describe(Table<Stop>& t) {
        t.field("marker", &Stop::marker).field("wait", &Stop::wait, &Stop::setWait);
    }
};

class Base : public Component {
public:
    int lives = 3;
    std::string setLives(int n) {
        if (n < 0) return "lives are counted from 0";
        lives = n;
        return {};
    }
    static void describe(Table<Base>& t) { t.field("lives", &Base::lives, &Base::setLives); }
};

class Route : public Base {
public:
    // Not listed in describe, yet the registry offers it as ClassInfo::instance. Being static, it
    // is shared by all tests; only the singleton test sets it.
    static Handle<Route> instance;
    std::vector<Stop> stops;
    Color colour;
    std::string label;
    int bumps = 0;

    void Bump() { ++bumps; }
    void BumpBy(int n) { bumps += n; }

    static void describe(Table<Route>& t) {
        t.inherit<Base>()
            .field("stops", &Route::stops)
            .field("colour", &Route::colour)
            .field("label", &Route::label)
            .operation("Bump", &Route::Bump)
            .operation("BumpBy", &Route::BumpBy);
    }
};
Handle<Route> Route::instance;

// Lists the field of its base itself, setter and all, instead of inheriting the whole table.
class Shuttle : public Base {
public:
    // &Shuttle::lives has the type int Base::*, because the member is declared in Base. The table
    // for Shuttle must therefore accept member pointers of a base class and still call the setter.
    static void describe(Table<Shuttle>& t) {
        t.field("lives", &Shuttle::lives, &Shuttle::setLives);
    }
};

class Paths : public RefResolver {
public:
    explicit Paths(Scene& s) : scene(s) {}
    Object* findObject(std::string_view path) const override { return scene.find(path); }
    Scene& scene;
};

class ReflectionTest : public ::testing::Test {
protected:
    // The route is made through its registry entry, not with add, so creation by name is exercised
    // in every test. The child object gives the path /route/marker something to find.
    void SetUp() override {
        registry.add<Route>("Route");
        Object* o = engine.activeScene().create("route");
        engine.activeScene().create("marker", o);
        route = static_cast<Route*>(registry.find("Route")->create(*o));
    }
    // The name must be one the table lists, since the lookup's result is used without a check.
    std::string set(const char* field, const Json& value) {
        const FieldInfo* f = route->classInfo()->field(field);
        return f->write(route, value, paths);
    }

    Engine engine;
    Registry registry;
    Route* route = nullptr;
    // Keeps a reference to the scene that is active at construction, so a test using it must not
    // swap scenes. It is declared after engine because it needs it.
    Paths paths{engine.activeScene()};
};

TEST_F(ReflectionTest, FieldsOfTheClassAndItsBaseLoadAndSave) {
    EXPECT_EQ(set("lives", 5), "");
    // The empty second record is allowed: fields left out keep their defaults, so its marker is
    // later saved as null.
    EXPECT_EQ(set("stops", Json::parse(R"([{"marker": "/route/marker", "wait": 2.5}, {}])")), "");
    EXPECT_EQ(set("colour", "#FF000080"), "");
    EXPECT_EQ(route->lives, 5);
    ASSERT_EQ(route->stops.size(), 2u);
    EXPECT_EQ(route->stops[0].marker.get(), engine.activeScene().find("/route/marker"));
    EXPECT_FLOAT_EQ(route->stops[0].wait, 2.5f);
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(route->colour.a, 128 / 255.0f, 1e-6);

    Json saved = route->classInfo()->save(route);
    EXPECT_EQ(saved["stops"][0]["marker"], "/route/marker");
    EXPECT_EQ(saved["stops"][1]["marker"], nullptr);
    EXPECT_EQ(saved["lives"], 5);
}

TEST_F(ReflectionTest, BadValuesAreRefusedWithTheReason) {
    // Reasons are matched as parts of the message. 4294967296 is 2^32, a whole number that does
    // not fit a 32-bit int, so it gets a different reason from text. In lists the message leads
    // with the index and then the field, as in "[1]: wait: ...".
    struct Case {
        const char* field;
        const char* json;
        const char* reason;
    } cases[] = {
        {"lives", R"("three")", "expected an integer"},
        {"lives", "1e20", "expected an integer"},
        {"lives", "4294967296", "out of range"},
        {"label", "7", "expected text"},
        {"colour", R"("#GG0000")", "expected a colour"},
        {"colour", "[2, 0, 0]", "lie in [0, 1]"},
        {"stops", "{}", "expected a list"},
        {"stops", R"([{"marker": "/nowhere"}])", "[0]: marker: no object at '/nowhere'"},
        {"stops", R"([{"speed": 1}])", "[0]: unknown field 'speed' of Stop"},
        // Setters, of the base class and of a record, refuse with their reason.
        {"lives", "-1", "-1 is refused: lives are counted from 0"},
        {"stops", R"([{"wait": 1}, {"wait": -2}])", "[1]: wait: -2 is refused: a stop cannot wait"},
    };
    for (const auto& c : cases) {
        std::string err = set(c.field, Json::parse(c.json));
        EXPECT_NE(err.find(c.reason), std::string::npos)
            << c.field << " = " << c.json << ": " << err;
    }
    EXPECT_EQ(route->lives, 3) << "a refused value leaves the field as it was";
    // A list is taken whole or not at all: the record with wait 1 is valid, but it is not kept
    // when its neighbour is refused.
    EXPECT_TRUE(route->stops.empty());
}

TEST_F(ReflectionTest, ABaseClassSetterListedByTheDerivedClassStillChecks) {
    registry.add<Shuttle>("Shuttle");
    const ClassInfo* info = registry.find("Shuttle");
    auto* shuttle = static_cast<Shuttle*>(info->create(*engine.activeScene().create("shuttle")));
    const FieldInfo* lives = info->field("lives");
    EXPECT_EQ(lives->write(info->self(shuttle), -4, paths),
              "-4 is refused: lives are counted from 0");
    EXPECT_EQ(lives->write(info->self(shuttle), 6, paths), "");
    EXPECT_EQ(shuttle->lives, 6);
}

TEST_F(ReflectionTest, OperationsTakeTheirArgumentThroughTheTable) {
    const ClassInfo* info = route->classInfo();
    EXPECT_EQ(info->operation("Bump")->invoke(route, nullptr, paths), "");
    EXPECT_EQ(info->operation("BumpBy")->invoke(route, 4, paths), "");
    EXPECT_EQ(info->operation("BumpBy")->invoke(route, "x", paths), "expected an integer");
    // Bump adds 1 and BumpBy adds 4; the call with "x" is refused before the method runs and adds
    // nothing.
    EXPECT_EQ(route->bumps, 5);
    // check judges the argument without needing an object to call.
    EXPECT_EQ(info->operation("BumpBy")->check("x", paths), "expected an integer");
}

TEST_F(ReflectionTest, RegisteredSingletonIsFoundThroughItsHandle) {
    const ClassInfo* info = registry.find("Route");
    ASSERT_TRUE(info->instance);
    EXPECT_EQ(info->instance(), nullptr);
    Route::instance = route;
    EXPECT_EQ(info->instance(), route);
    route->object().destroy();
    // Destruction waits for the end of a frame; a frame of zero length is enough to carry it out
    // and empty the handle.
    engine.runFrame(0);
    EXPECT_EQ(info->instance(), nullptr);
}

}  // namespace
}  // namespace bl
