/*
 * Tests how selectors turn text into an object, a component or a field. Each of the three lookups
 * gives a result that tests as true and has a value when something was found, and otherwise has an
 * error text. The tables of good selectors compare the path, description or saved value of what
 * was found, and the table of bad ones looks for a piece of the message. The last test changes the
 * scene to see which Depot a bare @Depot picks.
 */
#include "ConsoleTestScene.h"

namespace busline::testing {
namespace {

class SelectorsTest : public ConsoleTest {
protected:
    const Selectors& selectors() { return console.selectors(); }
};

TEST_F(SelectorsTest, ObjectSelectorsFindTheirObject) {
    // Counting with # starts at 1, and no number means the first match. type:Sensor#3 is
    // /Buses/Bus1, after the two gates, because a Bus counts as a Sensor. A path also finds an
    // inactive object such as /Depot/Shed, and a reference field leads to the object it points at.
    struct Case {
        const char* selector;
        const char* path;
    } cases[] = {
        {"/Depot/Gate", "/Depot/Gate"},
        {"/Depot/Shed", "/Depot/Shed"},
        {"/Keeper", "/Keeper"},
        {"/Signs.v2", "/Signs.v2"},
        {"@Depot", "/Depot"},
        {"@Keeper", "/Keeper"},
        {"@Depot.exitGate", "/Depot/Exit"},
        {"@Depot.firstBus", "/Buses/Bus1"},
        {"@Depot.stops[1].marker", "/Buses/Bus2"},
        {"tag:Gate", "/Depot/Gate"},
        {"tag:Gate#2", "/Depot/Exit"},
        {"tag:Bus#2", "/Buses/Bus2"},
        {"type:Sensor#3", "/Buses/Bus1"},
        {"type:Button", "/Canvas/Go"},
        {"type:Text#2", "/Signs.v2"},
    };
    for (const auto& c : cases) {
        auto found = selectors().object(c.selector);
        // ASSERT ends the test here, before the value of a failed lookup could be used below.
        ASSERT_TRUE(found) << c.selector << ": " << found.error;
        EXPECT_EQ(found.value->path(), c.path) << c.selector;
    }
}

TEST_F(SelectorsTest, ComponentSelectorsFindTheirComponent) {
    // After tag: or type:, the number picks the object and a further # names the class.
    // tag:Bus#2#Sensor asks for a Sensor and gets the Bus, since a derived class will do.
    struct Case {
        const char* selector;
        const char* component;
    } cases[] = {
        {"@Depot", "Depot on /Depot"},
        {"@Keeper", "Keeper on /Keeper"},
        {"/Canvas/Title#Text", "Text on /Canvas/Title"},
        {"tag:Bus#2#Sensor", "Bus on /Buses/Bus2"},
        {"tag:Gate#Sensor", "Sensor on /Depot/Gate"},
        {"@Depot.exitGate#Sensor", "Sensor on /Depot/Exit"},
        {"type:Button#2#Button", "Button on /Canvas/Locked"},
    };
    for (const auto& c : cases) {
        auto found = selectors().component(c.selector);
        ASSERT_TRUE(found) << c.selector << ": " << found.error;
        EXPECT_EQ(found.value.component->describe(), c.component) << c.selector;
    }
}

TEST_F(SelectorsTest, FieldSelectorsWalkRecordsAndLists) {
    // A dot before the # belongs to the object's name, as in /Signs.v2#Text.text, and a dot after
    // the class starts the field path.
    struct Case {
        const char* selector;
        bl::Json value;
    } cases[] = {
        {"@Depot.name", "Central"},
        {"@Depot.stops[1].wait", 2.5},
        {"@Depot.stops[0].passengers[1]", 7},
        {"@Depot.stops[0].marker", "/Buses/Bus1"},
        {"@Depot.firstBus", "/Buses/Bus1#Bus"},
        {"@Depot.ticks", 0},
        {"/Canvas/Title#Text.text", "Depot"},
        {"/Signs.v2#Text.text", "Route 7"},
        {"tag:Bus#2#Bus.speed", 0.0},
        {"@Depot.exitGate#Sensor.heard", bl::Json::array()},
    };
    for (const auto& c : cases) {
        auto found = selectors().field(c.selector);
        ASSERT_TRUE(found) << c.selector << ": " << found.error;
        // Values are compared in their saved JSON form, where a reference to an object is its path
        // and one to a component adds #Class.
        EXPECT_EQ(found.value.codec->save(found.value.value), c.value) << c.selector;
    }
}

TEST_F(SelectorsTest, BadSelectorsSayWhy) {
    // Selects the lookup a row is given to, as the same text can suit one and not another: @Depot
    // finds an object or a component but is refused as a field. Columns count from 1, so the dash
    // in @Depot-x is at 7.
    enum Kind { Object, Component, Field };
    struct Case {
        Kind kind;
        const char* selector;
        const char* error;
    } cases[] = {
        {Object, "Depot", "'Depot' is not a selector: write /Path/To/Object, @Class"},
        {Object, "/Nowhere", "no object at /Nowhere"},
        {Object, "/Depot/Gate#Sensor", "names a component; name the object alone"},
        {Object, "@", "expected a class name after '@' at column 2 of '@'"},
        {Object, "@Nothing", "no class 'Nothing' is registered"},
        {Object, "@Bus", "2 live Bus components; pick one with /Path/To/Object#Bus"},
        {Object, "@Depot.spare", "@Depot.spare is empty"},
        {Object, "@Depot.name", "@Depot.name is a text, not a reference to an object"},
        {Object, "@Depot.stops[5].marker", "Depot.stops has 2 entries, so [5] is past its end"},
        {Object, "@Depot.stops[x]", "expected an index such as [0] at column"},
        {Object, "@Depot-x", "expected '.field', '[index]' or '#Class' at column 7"},
        {Object, "tag:Nope", "no active object tagged 'Nope'"},
        {Object, "tag:Gate#4", "only 2 active objects tagged 'Gate', so not #4"},
        {Object, "tag:Gate#0", "objects are counted from #1"},
        {Object, "type:Nothing", "no class 'Nothing' is registered"},
        {Object, "type:Depot#2", "only 1 active object with a Depot component, so not #2"},
        {Component, "/Depot/Gate", "'/Depot/Gate' names an object; name a component as @Class"},
        {Component, "/Depot/Gate#Text", "no Text on /Depot/Gate (it has: Sensor)"},
        {Component, "/Depot#Nothing", "no class 'Nothing' is registered"},
        {Component, "@Depot.name", "names an object"},
        {Component, "/Canvas/Title#Text.text", "names a field; name the component alone"},
        {Field, "/Canvas/Title.text", "names an object; name a field as OBJ#Class.field"},
        {Field, "@Depot", "'@Depot' names a component; add .field"},
        {Field, "@Depot.stopz", "Depot has no field 'stopz' (its fields: enabled, name, stops,"},
        {Field, "@Depot.stops.wait",
         "Depot.stops is a list of Stop; it has no field 'wait' (pick an entry with [index]"},
        {Field, "@Depot.name[0]", "Depot.name is a text, not a list"},
        {Field, "@Depot.stops[0].speed", "Stop has no field 'speed' (its fields: marker, wait,"},
        {Field, "/Depot/Gate#", "expected a class name after '#'"},
    };
    for (const auto& c : cases) {
        std::string error = c.kind == Object      ? selectors().object(c.selector).error
                            : c.kind == Component ? selectors().component(c.selector).error
                                                  : selectors().field(c.selector).error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.selector << ": " << error;
    }
}

TEST_F(SelectorsTest, InstanceIsUsedWhileItLivesThenTheOnlyLiveComponent) {
    // With two live Depots the name alone would be ambiguous, as @Bus is with its two buses, if
    // there were no registered instance to prefer.
    bl::Object* second = engine.activeScene().create("Depot2");
    bl::Registry::attach<Depot>(*second);
    EXPECT_EQ(selectors().object("@Depot").value->path(), "/Depot") << "the registered instance";

    object("/Depot")->destroy();
    // A frame of no length runs before the next lookup, giving the engine the chance to finish the
    // destroy without moving the clock.
    engine.runFrame(0);
    auto found = selectors().object("@Depot");
    ASSERT_TRUE(found) << found.error;
    EXPECT_EQ(found.value->path(), "/Depot2")
        << "its only live component once the instance is gone";
}

}  // namespace
}  // namespace busline::testing
