/*
 * Builds a small scene with its own component classes and puts a ScenarioConsole on top, so that
 * console tests can run lines against known objects. Each class lists its fields and operations in
 * describe, and the fixture registers the classes before it builds the scene from them. A test
 * then sends lines through ok() or failure() and looks at the objects directly through object(),
 * on() or depot.
 */
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/headless/ScenarioConsole.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClasses.h"

namespace busline::testing {

// Records the trigger and contact news it hears, so tests see both sides were told.
class Sensor : public bl::Component {
public:
    std::vector<std::string> heard;

    // Stores the other object's full path after the verb, so a test can tell which object was met
    // as well as what happened, in order of arrival.
    void onTriggerEntered(bl::Object& other) override {
        heard.push_back("entered " + other.path());
    }
    void onTriggerLeft(bl::Object& other) override { heard.push_back("left " + other.path()); }
    void onContact(bl::Object& other) override { heard.push_back("contact " + other.path()); }

    static void describe(bl::Table<Sensor>& t) { t.field("heard", &Sensor::heard); }
};

// Hears the same news as Sensor and adds a speed. Its describe inherits Sensor's table first, so
// "heard" can be reached on a bus too.
class Bus : public Sensor {
public:
    float speed = 0;

    static void describe(bl::Table<Bus>& t) { t.inherit<Sensor>().field("speed", &Bus::speed); }
};

// A plain record rather than a component: the fixture never adds it to the registry, and it is
// reached through the depot's stops list.
struct Stop {
    static constexpr const char* recordName = "Stop";
    bl::ObjectHandle marker;
    float wait = 0;
    std::vector<int> passengers;

    // Returns an empty string when the value is taken and the reason when it is refused. A refusal
    // leaves the old wait in place: after 2.5, setting -1 still leaves 2.5, while 0 is accepted.
    std::string setWait(float seconds) {
        if (seconds < 0) return "a stop cannot wait a negative time";
        wait = seconds;
        return {};
    }

    static void describe(bl::Table<Stop>& t) {
        t.field("marker", &Stop::marker)
            .field("wait", &Stop::wait, &Stop::setWait)
            .field("passengers", &Stop::passengers);
    }
};

// A singleton with a list of records, references, operations and a private run-time field.
class Depot : public bl::Component {
public:
    static bl::Handle<Depot> instance;
    static int level;

    std::string name = "Central";
    std::vector<Stop> stops;
    bl::ObjectHandle exitGate;
    bl::ObjectHandle spare;
    bl::Handle<Bus> firstBus;
    int opened = 0;
    float wait = 0;

    // The first depot keeps the instance; another one created while that handle still holds does
    // not replace it.
    void onCreate() override {
        if (!instance) instance = handle<Depot>();
    }
    // Leaves two traces, the counter and a log line, so a test can count the calls made by the
    // console or by the Go button.
    void Open() {
        ++opened;
        log().info("Depot opened");
    }
    void Rename(std::string value) { name = std::move(value); }
    // Reached as an operation. Writing the field "wait" takes the other way, through setWaitField,
    // which refuses negative values.
    void SetWait(float seconds) { wait = seconds; }
    std::string setWaitField(float seconds) {
        if (seconds < 0) return "the depot cannot wait a negative time";
        wait = seconds;
        return {};
    }
    // Static like the value it guards, because it is registered beside the class as "Depot.level"
    // and not in describe. It follows the same rule as the other setters: empty text means
    // accepted.
    static std::string setLevel(int value) {
        if (value < 0) return "levels are counted from 0";
        level = value;
        return {};
    }
    // Fails by throwing, where the setters fail by returning a reason, which gives tests the
    // second kind of failure.
    void Jam() { throw std::runtime_error("the gate is jammed"); }

    static void describe(bl::Table<Depot>& t) {
        t.field("name", &Depot::name)
            .field("stops", &Depot::stops)
            .field("exitGate", &Depot::exitGate)
            .field("spare", &Depot::spare)
            .field("firstBus", &Depot::firstBus)
            .field("opened", &Depot::opened)
            .field("wait", &Depot::wait, &Depot::setWaitField)
            .field("ticks", &Depot::m_ticks)
            .operation("Open", &Depot::Open)
            .operation("Rename", &Depot::Rename)
            .operation("SetWait", &Depot::SetWait)
            .operation("Jam", &Depot::Jam);
    }

private:
    // Can be listed although it is private, since describe is a member of the class. Its public
    // name is "ticks", not the C++ name.
    int m_ticks = 0;
};

// Lives in the persistent scene; no instance handle, so @Keeper finds its only live component.
class Keeper : public bl::Component {
public:
    int visits = 0;

    static void describe(bl::Table<Keeper>& t) { t.field("visits", &Keeper::visits); }
};

// The scene most console tests run on:
//   /Depot (Depot, tag Depot)
//     /Depot/Gate (Sensor, tag Gate)   /Depot/Exit (Sensor, tag Gate)   /Depot/Shed (Sensor,
//     inactive)
//   /Buses/Bus1 (Bus, tag Bus)   /Buses/Bus2 (Bus, tag Bus)
//   /Canvas/Title (Text "Depot")   /Canvas/Go (Button: Depot.Open)
//   /Canvas/Locked (Button, not interactable)   /Canvas/Hidden (Button, inactive)
//   /Signs.v2 (Text "Route 7")
//   /Keeper (Keeper), in the persistent scene
class ConsoleTest : public ::testing::Test {
protected:
    explicit ConsoleTest(ConsoleSettings settings = {})
        : console(engine, registry, out, withErrors(std::move(settings))) {
        // All classes are registered before build() attaches any of them.
        bl::registerUiClasses(registry);
        registry.add<Sensor>("Sensor");
        registry.add<Bus>("Bus");
        registry.add<Depot>("Depot");
        registry.add<Keeper>("Keeper");
        registry.addStatic("Depot.level", &Depot::level, &Depot::setLevel);
        // Statics outlive a fixture, so a level set by an earlier test in the same process would
        // otherwise still be there.
        Depot::level = 0;
        build();
        // Takes the finished scene through one frame before the test's first line.
        engine.runFrame(0);
    }

    // Runs a line that must succeed; returns its output.
    bl::Json ok(std::string_view line) {
        bl::Json r = console.execute(line);
        // A reply without an "ok" entry counts as a failure here, and failure() below defaults to
        // true for the same purpose: such a reply passes neither helper.
        EXPECT_TRUE(r.value("ok", false)) << line << "\n  " << r.dump();
        return r;
    }
    // Runs a line that must fail; returns its reason.
    std::string failure(std::string_view line) {
        bl::Json r = console.execute(line);
        EXPECT_FALSE(r.value("ok", true)) << line << "\n  " << r.dump();
        return r.value("error", std::string());
    }

    bl::Object* object(std::string_view path) { return engine.activeScene().find(path); }
    template <class T>
    T* on(std::string_view path) {
        bl::Object* o = engine.activeScene().find(path);
        // Keeper sits in the persistent scene, so a miss in the active scene is looked up there.
        // If both hold the same path, the active scene wins. The result is null when neither has
        // the object.
        if (!o) o = engine.persistentScene().find(path);
        return o ? o->get<T>() : nullptr;
    }

    // Declaration order matters from here to the console: members are built from top to bottom,
    // and the console's constructor takes the engine, registry and both streams. They must stay
    // above it, which also means that the console is destroyed before them.
    bl::Engine engine;
    bl::Registry& registry = engine.addSystem(std::make_unique<bl::Registry>());
    std::ostringstream out;
    std::ostringstream errors;
    Depot* depot = nullptr;
    ScenarioConsole console;

private:
    ConsoleSettings withErrors(ConsoleSettings settings) {
        // Replaces whatever error stream the caller's settings named, so what the console writes
        // there ends up in the fixture's errors.
        settings.errors = &errors;
        return settings;
    }
    template <class T>
    T* add(bl::Object* o) {
        return bl::Registry::attach<T>(*o);
    }

    void build() {
        bl::Scene& s = engine.activeScene();
        bl::Object* yard = s.create("Depot");
        yard->setTag("Depot");
        bl::Object* gate = s.create("Gate", yard);
        bl::Object* exit = s.create("Exit", yard);
        bl::Object* shed = s.create("Shed", yard);
        // Gate, Exit and Shed share one tag, so a search for "Gate" meets several objects, one of
        // them inactive.
        for (bl::Object* o : {gate, exit, shed}) {
            o->setTag("Gate");
            add<Sensor>(o);
        }
        shed->setActive(false);

        bl::Object* buses = s.create("Buses");
        bl::Object* bus1 = s.create("Bus1", buses);
        bl::Object* bus2 = s.create("Bus2", buses);
        for (bl::Object* o : {bus1, bus2}) {
            o->setTag("Bus");
            add<Bus>(o);
        }

        depot = add<Depot>(yard);
        // Filled in only now because the stops refer to buses that must exist first. Bus1 waits 1
        // with passengers 3 and 7; Bus2 waits 2.5 with an empty list. The reference named spare
        // stays unset, as the empty counterpart of exitGate.
        depot->stops = {{bus1, 1, {3, 7}}, {bus2, 2.5f, {}}};
        depot->exitGate = exit;
        depot->firstBus = bus1->get<Bus>();

        bl::Object* canvas = s.create("Canvas");
        add<bl::Text>(s.create("Title", canvas))->text = "Depot";
        auto* go = add<bl::Button>(s.create("Go", canvas));
        bl::ClickBinding open;
        open.target = depot->handle<bl::Component>();
        // Must match the name given to operation() in Depot::describe, since the binding holds
        // text and not a function pointer.
        open.operation = "Open";
        go->onClick.push_back(open);
        add<bl::Button>(s.create("Locked", canvas))->interactable = false;
        bl::Object* hidden = s.create("Hidden", canvas);
        add<bl::Button>(hidden);
        hidden->setActive(false);
        // The object's name contains a dot, a character that also stands before the field in value
        // paths such as /Canvas/Title#Text.fontSize.
        add<bl::Text>(s.create("Signs.v2"))->text = "Route 7";

        bl::Object* keeper = s.create("Keeper");
        add<Keeper>(keeper);
        engine.keepAcrossLoads(*keeper);
    }
};

}  // namespace busline::testing
