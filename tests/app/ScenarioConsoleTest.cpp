/*
 * Drives a scenario console with text commands and checks the JSON reply, the text written to the
 * streams, and the state left in the engine and its components. Lines that must work mostly go
 * through ok, which hands back the reply, and lines that must be refused through failure, which
 * hands back the error text. Refusals and expectations are kept as tables of a line and a piece of
 * its message. The AdvanceTest cases use a smaller engine with a ticking component, because they
 * need their own frame times and time scales.
 */
#include "ConsoleTestScene.h"

namespace busline::testing {
namespace {

TEST_F(ConsoleTest, EachCommandPrintsOneJsonLineLedByLineCommandAndOk) {
    console.execute("");
    console.execute("   # a comment");
    bl::Json r = ok("get @Depot.name");
    EXPECT_EQ(r["line"], 3) << "blank and comment lines are counted";
    EXPECT_EQ(r["value"], "Central");
    EXPECT_EQ(out.str(), "{\"line\":3,\"command\":\"get\",\"ok\":true,\"value\":\"Central\"}\n")
        << "nothing is printed for blank and comment lines";
}

TEST_F(ConsoleTest, FailureNamesTheLineAndTheReasonOnBothStreams) {
    console.execute("frames 1");
    bl::Json r = console.execute(R"(expect text /Canvas/Title "Garage")");
    EXPECT_EQ(r["ok"], false);
    EXPECT_EQ(r["line"], 2);
    EXPECT_EQ(r["source"], R"(expect text /Canvas/Title "Garage")");
    EXPECT_EQ(r["error"], R"(the text of /Canvas/Title is "Depot", expected "Garage")");
    EXPECT_EQ(errors.str(),
              "script:2: expect text /Canvas/Title \"Garage\"\n"
              "    the text of /Canvas/Title is \"Depot\", expected \"Garage\"\n");
}

TEST_F(ConsoleTest, ScriptStopsAtItsFirstFailure) {
    std::istringstream failing(
        "call @Depot Open\nexpect value @Depot.opened 2\ncall @Depot Open\n");
    EXPECT_EQ(console.run(failing), 1);
    EXPECT_EQ(depot->opened, 1) << "the line after the failure never ran";

    // This script builds on the state left by the one above: opened is already 1, so a single Open
    // brings it to 2. It starts with a UTF-8 byte order mark, which has to be skipped for the
    // first line to be seen as a comment.
    std::istringstream good(
        "\xEF\xBB\xBF# fine\ncall @Depot Open\n\nexpect value @Depot.opened 2\n");
    // A new console counts its own lines, so lineNumber ends at 4: comment, call, blank line,
    // expect. The engine and its scene are shared.
    ScenarioConsole fresh(engine, registry, out);
    EXPECT_EQ(fresh.run(good), 0);
    EXPECT_EQ(fresh.lineNumber(), 4);
}

// The rows run in turn on one console and one scene, so a refused line must leave no mark: the row
// on stops[0].wait needs the list that an earlier row tried to replace. Each error is a fragment,
// so a row can stop before the part of a message it does not care about.
TEST_F(ConsoleTest, BadCommandsAreRefusedWithTheirReason) {
    struct Case {
        const char* line;
        // At 30 frames a second, advance 1e12 would take 3e13 frames, far over the cap.
        // 99999999999 is above the 32-bit maximum of 2147483647, and 1e39 is above the largest
        // float, about 3.4e38. nan needs its own row because it is not less than 0, so a plain
        // sign check would let it through.
        const char* error;
    } cases[] = {
        {"fly /Depot", "unknown command 'fly' (commands: load, advance"},
        {"advance", "usage: advance SECONDS"},
        {"advance -1", "advance takes a number of seconds of 0 or more, not '-1'"},
        {"advance soon", "not 'soon'"},
        {"advance nan", "not 'nan'"},
        {"advance 1e12", "would run more than 10000000 frames"},
        {"frames 2.5", "frames takes a whole number from 0 to 10000000, not '2.5'"},
        {"call @Depot", "usage: call SEL OPERATION [ARG]"},
        {"call @Depot Fly", "Depot has no operation 'Fly' (its operations: Open, Rename, SetWait"},
        {"call @Depot Rename", "'Rename' needs an argument (text)"},
        {"call @Depot Open 3", "'Open' takes no argument"},
        {"call @Depot Rename 42", "the argument of 'Rename' was refused: expected text"},
        {"call @Depot Jam", "Depot on /Depot: Jam failed: the gate is jammed"},
        {"call /Depot Open", "names an object; name a component as @Class or /Depot#Class"},
        {"click /Depot", "no Button on /Depot"},
        {"enter /Buses/Bus1 /Depot/Shed",
         "/Depot/Shed is inactive, and the physics tells inactive objects nothing"},
        {"contact /Buses/Bus1 /Nowhere", "no object at /Nowhere"},
        {"key set bool K 1", "a key's type is int, float or text, not 'bool'"},
        {"key set int K 1.5", "'1.5' is not a whole number"},
        {"key set int K 99999999999", "is not a whole number (32-bit)"},
        {"key set float K x", "'x' is not a number a float can hold"},
        {"key set float K 1e39", "'1e39' is not a number a float can hold"},
        {"key del K", "usage: key set int|float|text KEY VALUE, or key get KEY"},
        {"key get", "usage: key set"},
        {"static get Nope.x", "no static 'Nope.x' is registered (known: Depot.level)"},
        {"static set Depot.level x", "Depot.level: expected an integer"},
        {"static set Depot.level", "usage: static set Class.member VALUE"},
        {"static set Depot.level -1", "Depot.level: -1 is refused: levels are counted from 0"},
        {"get /Depot", "names an object; name a field as OBJ#Class.field"},
        {"set @Depot.name 5", "@Depot.name: expected text"},
        {"set @Depot.exitGate /Nowhere", "@Depot.exitGate: no object at '/Nowhere'"},
        {"set @Depot.stops [{\"wait\": \"long\"}]", "@Depot.stops: [0]: wait: expected a number"},
        {"set @Depot.wait -1", "@Depot.wait: -1 is refused: the depot cannot wait a negative time"},
        {"set @Depot.stops[0].wait -2",
         "@Depot.stops[0].wait: -2 is refused: a stop cannot wait a negative time"},
        {"set @Depot.stops [{\"wait\": -3}]",
         "@Depot.stops: [0]: wait: -3 is refused: a stop cannot wait a negative time"},
        {"expect", "usage: expect active|key|nokey|value|text|log|scene|timescale"},
        {"expect colour /Depot red", "unknown expectation 'colour'"},
        {"expect active /Depot", "usage: expect active OBJ true|false"},
        {"expect active /Depot maybe", "expect active wants true or false, not 'maybe'"},
        {"expect value @Depot.opened 1 -2", "a tolerance is a number of 0 or more, not '-2'"},
        {"expect text /Depot x", "no Text on /Depot"},
        {"expect timescale fast", "'fast' is not a number"},
        {R"(expect text /Canvas/Title "Dep)", "is never closed"},
        {"dump now", "usage: dump"},
        {"load 0", "this engine has no scene loader"},
    };
    for (const auto& c : cases) {
        std::string error = failure(c.line);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << "\n  " << error;
    }
}

TEST_F(ConsoleTest, ExpectationsPassOrSayWhatDiffers) {
    ok("key set int Stored 1");
    engine.log().warning("Bus 1 left the depot");
    // Numbers match within 0.0001 unless a tolerance follows: 2.50004 is 0.00004 away from 2.5 and
    // passes, 2.6 is 0.1 away and passes only with the tolerance of 0.2. The default also holds
    // inside records. Records and lists must agree in full, so a field left out of the expected
    // record is a mismatch.
    struct Case {
        const char* line;
        const char* error;  // empty when the expectation holds
    } cases[] = {
        {"expect active /Depot true", ""},
        {"expect active /Depot/Shed false", ""},
        {"expect active /Canvas/Hidden false", ""},
        {"expect active /Depot false", "/Depot is active in the hierarchy, expected inactive"},
        {"expect active /Canvas/Hidden true",
         "/Canvas/Hidden is inactive in the hierarchy, expected active"},
        {"expect text /Canvas/Title Depot", ""},
        {R"(expect text /Signs.v2 "Route 7")", ""},
        {R"(expect text /Signs.v2 "Route  7")",
         R"(the text of /Signs.v2 is "Route 7", expected "Route  7")"},
        {"expect key Stored 1", ""},
        {"expect key Coins 3", "no key 'Coins' is stored"},
        {"expect nokey Coins", ""},
        {"expect nokey Stored", "key 'Stored' is stored (int 1)"},
        {"expect value @Depot.stops[1].wait 2.50004", ""},
        {"expect value @Depot.stops[1].wait 2.6 0.2", ""},
        {"expect value @Depot.stops[1].wait 2.6",
         "@Depot.stops[1].wait: the value is 2.5, expected 2.6 (tolerance 0.0001)"},
        {R"(expect value @Depot.stops[0] {"marker": "/Buses/Bus1", "wait": 1.00001, "passengers": [3, 7]})",
         ""},
        {R"(expect value @Depot.stops[0] {"marker": "/Buses/Bus1", "wait": 1, "passengers": [3, 8]})",
         "@Depot.stops[0]: passengers[1] is 7, expected 8"},
        {R"(expect value @Depot.stops[0] {"marker": "/Buses/Bus1", "wait": 1})",
         "@Depot.stops[0]: passengers is not expected"},
        {"expect value @Depot.stops[1].passengers [0]",
         "the value is [], expected [0] (0 entries, expected 1)"},
        {"expect value @Depot.name Central", ""},
        {R"(expect value @Depot.name "Central")", ""},
        {"expect value @Depot.spare null", ""},
        {"expect value @Depot.name 7", R"(the value is "Central", expected 7)"},
        {"expect log \"left the depot\"", ""},
        {"expect log \"never said\"", R"(no console line so far contains "never said")"},
        {"expect scene Empty", ""},
        {"expect scene Garage", "the active scene is Empty (build index -1), expected Garage"},
        {"expect scene 3", "the active scene is Empty (build index -1), expected build index 3"},
        {"expect timescale 1", ""},
        {"expect timescale 0.5", "the time scale is 1.0, expected 0.5"},
    };
    for (const auto& c : cases) {
        bl::Json r = console.execute(c.line);
        // A reply without an error key yields an empty string, which is what the rows that should
        // hold expect.
        std::string error = r.value("error", std::string());
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.line << "\n  " << error;
        } else {
            EXPECT_EQ(error, "") << c.line;
        }
    }
}

TEST_F(ConsoleTest, KeysKeepTheirTypeWhenSetReadAndCompared) {
    // An int key wants a whole number, so -3.0 is refused and not compared with -3. A text key
    // compares characters, so 042 differs from 42 and case matters. A float key allows a small
    // difference, so 0.75004 matches 0.75.
    struct Case {
        const char* type;
        const char* key;
        const char* value;
        // The JSON type counts too: Code is set from 42 as text and must come back as a string,
        // not a number.
        bl::Json read;
        const char* matching;
        const char* differing;
        const char* error;
    } cases[] = {
        {"int", "Coins", "250", 250, "250", "251", "key 'Coins' is 250, expected 251"},
        {"int", "Level", "-3", -3, "-3", "-3.0", "holds an int, and '-3.0' is not a whole number"},
        {"float", "Volume", "0.75", 0.75, "0.75004", "0.8", "key 'Volume' is 0.75, expected 0.8"},
        {"float", "Odometer", "123456.7", 123456.7, "123456.7", "123456.9", "expected 123456.9"},
        {"text", "Player", "\"Ana Lee\"", "Ana Lee", "\"Ana Lee\"", "\"ana lee\"",
         R"(key 'Player' is "Ana Lee", expected "ana lee")"},
        {"text", "Code", "42", "42", "42", "042", R"(key 'Code' is "42", expected "042")"},
    };
    for (const auto& c : cases) {
        const std::string key = c.key;
        bl::Json set = ok("key set " + std::string(c.type) + " " + key + " " + c.value);
        EXPECT_EQ(set["type"], c.type) << key;
        bl::Json got = ok("key get " + key);
        EXPECT_EQ(got["type"], c.type) << key;
        // A 32-bit float cannot hold 123456.7 exactly. Its neighbours there are 1/128 apart, so
        // the nearest is about 123456.703, which is off by 0.003 and still within 0.01.
        if (c.read.is_number_float()) {
            EXPECT_NEAR(got["value"].get<double>(), c.read.get<double>(), 0.01) << key;
        } else {
            EXPECT_EQ(got["value"], c.read) << key;
        }
        ok("expect key " + key + " " + c.matching);
        std::string error = failure("expect key " + key + " " + c.differing);
        EXPECT_NE(error.find(c.error), std::string::npos) << key << ": " << error;
    }
    // Reading a key that was never set is no error: the reply is ok, with null for both value and
    // type.
    bl::Json absent = ok("key get Nothing");
    EXPECT_TRUE(absent["value"].is_null());
    EXPECT_TRUE(absent["type"].is_null());
    EXPECT_EQ(engine.store().readInt("Coins", 0), 250) << "the engine's own store was written";
}

// A bare argument is read as JSON where it can be, and a quoted one is text. So 42 must be quoted
// to become a name, while North works bare because it is not valid JSON.
TEST_F(ConsoleTest, ArgumentsAreJsonWhenBareAndTextWhenQuoted) {
    ok(R"(call @Depot Rename "42")");
    EXPECT_EQ(depot->name, "42");
    ok("call @Depot Rename North");
    EXPECT_EQ(depot->name, "North");
    ok(R"(call @Depot Rename "North \"Yard\"")");
    EXPECT_EQ(depot->name, R"(North "Yard")");
    ok("call @Depot SetWait 1.5");
    EXPECT_FLOAT_EQ(depot->wait, 1.5f);
    // Setting a list replaces it whole: the depot starts with two stops and is left with one. The
    // path given for marker is resolved to the object itself.
    ok(R"(set @Depot.stops [{"marker": "/Depot/Gate", "wait": 4, "passengers": [1, 2]}])");
    ASSERT_EQ(depot->stops.size(), 1u);
    EXPECT_EQ(depot->stops[0].marker.get(), object("/Depot/Gate"));
    EXPECT_EQ(depot->stops[0].passengers, (std::vector<int>{1, 2}));
}

TEST_F(ConsoleTest, CallSetAndGetReachOperationsFieldsAndStatics) {
    ok("call @Depot Open");
    EXPECT_EQ(depot->opened, 1);
    ok("call /Canvas/Title#Text SetText Welcome");
    EXPECT_EQ(on<bl::Text>("/Canvas/Title")->text, "Welcome");

    EXPECT_EQ(ok("set @Depot.stops[1].wait 4")["value"], 4.0);
    EXPECT_FLOAT_EQ(depot->stops[1].wait, 4.0f);
    ok("set @Depot.exitGate /Depot/Gate");
    EXPECT_EQ(depot->exitGate.get(), object("/Depot/Gate"));
    ok("set @Depot.ticks 9");
    EXPECT_EQ(ok("get @Depot.ticks")["value"], 9) << "private run-time fields are in the table";
    ok("set @Keeper.visits 2");
    EXPECT_EQ(on<Keeper>("/Keeper")->visits, 2);

    // level is a static of the class and not part of the scene, so Depot::level is read directly
    // to see that the command wrote the real variable.
    EXPECT_EQ(ok("static set Depot.level 4")["value"], 4);
    EXPECT_EQ(Depot::level, 4);
    EXPECT_EQ(ok("static get Depot.level")["value"], 4);
}

TEST_F(ConsoleTest, AValueASetterRefusesLeavesTheFieldAsItWas) {
    ok("set @Depot.wait 2");
    ok("set @Depot.stops[1].wait 3");
    ok("static set Depot.level 5");
    failure("set @Depot.wait -1");
    failure("set @Depot.stops[1].wait -1");
    // The first entry is good and the second is refused. The list must still have two entries with
    // stops[1].wait at 3, so one bad entry has to keep the whole list from changing.
    failure("set @Depot.stops [{\"wait\": 1}, {\"wait\": -1}]");
    failure("static set Depot.level -1");
    EXPECT_FLOAT_EQ(depot->wait, 2);
    ASSERT_EQ(depot->stops.size(), 2u);
    EXPECT_FLOAT_EQ(depot->stops[1].wait, 3);
    EXPECT_EQ(Depot::level, 5);
}

TEST_F(ConsoleTest, ClickRunsTheClickListOrIsRefused) {
    // The click list of this button opens the depot, so opened counts the clicks that got through.
    // It must still be 1 at the end, after three refused clicks.
    ok("click /Canvas/Go");
    EXPECT_EQ(depot->opened, 1);
    struct Case {
        const char* line;
        const char* error;
    } refused[] = {
        {"click /Canvas/Hidden", "the click was refused: the button /Canvas/Hidden is inactive"},
        {"click /Canvas/Locked",
         "the click was refused: the button /Canvas/Locked is not interactable"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(failure(c.line), c.error);
    object("/Canvas")->setActive(false);
    EXPECT_NE(failure("click /Canvas/Go").find("is inactive"), std::string::npos)
        << "inactive through its parent";
    EXPECT_EQ(depot->opened, 1);
}

TEST_F(ConsoleTest, TriggerAndContactNewsReachBothObjects) {
    struct Case {
        const char* line;
        const char* busHeard;
        const char* gateHeard;
    } cases[] = {
        {"enter /Buses/Bus1 /Depot/Gate", "entered /Depot/Gate", "entered /Buses/Bus1"},
        {"exit /Buses/Bus1 /Depot/Gate", "left /Depot/Gate", "left /Buses/Bus1"},
        {"contact /Buses/Bus1 /Depot/Gate", "contact /Depot/Gate", "contact /Buses/Bus1"},
    };
    for (const auto& c : cases) {
        // The rows share the same two objects, so what they heard before is cleared. Comparing
        // with a list of one entry then proves that the news came exactly once.
        on<Bus>("/Buses/Bus1")->heard.clear();
        on<Sensor>("/Depot/Gate")->heard.clear();
        ok(c.line);
        EXPECT_EQ(on<Bus>("/Buses/Bus1")->heard, std::vector<std::string>{c.busHeard}) << c.line;
        EXPECT_EQ(on<Sensor>("/Depot/Gate")->heard, std::vector<std::string>{c.gateHeard})
            << c.line;
    }
}

TEST_F(ConsoleTest, DumpShowsActiveObjectsKeysStaticsAndClocks) {
    ok("key set text Player Ana");
    // One second is 30 frames of 1/30 s. That sum is not exact in binary, hence the small margin
    // on gameTime.
    ok("advance 1");
    bl::Json snapshot = ok("dump")["snapshot"];
    EXPECT_EQ(snapshot["scene"]["name"], "Empty");
    EXPECT_NEAR(snapshot["clock"]["gameTime"].get<double>(), 1.0, 1e-9);
    EXPECT_EQ(snapshot["keys"]["Player"], "Ana");
    EXPECT_EQ(snapshot["statics"]["Depot.level"], 0);

    std::vector<std::string> paths;
    bl::Json depotFields;
    bool keeperPersistent = false;
    // All paths are gathered so that one comparison covers presence, absence and order.
    // /Depot/Shed and /Canvas/Hidden are inactive and must not appear, and the persistent /Keeper
    // comes last.
    for (const auto& o : snapshot["objects"]) {
        paths.push_back(o["path"]);
        if (o["path"] == "/Depot") depotFields = o["components"][0]["fields"];
        if (o["path"] == "/Keeper") keeperPersistent = o.value("persistent", false);
    }
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/Depot", "/Depot/Gate", "/Depot/Exit", "/Buses",
                                        "/Buses/Bus1", "/Buses/Bus2", "/Canvas", "/Canvas/Title",
                                        "/Canvas/Go", "/Canvas/Locked", "/Signs.v2", "/Keeper"}))
        << "active objects only, in hierarchy order";
    EXPECT_EQ(depotFields["stops"][1]["wait"], 2.5);
    EXPECT_TRUE(depotFields.contains("ticks"));
    EXPECT_TRUE(keeperPersistent);
}

TEST_F(ConsoleTest, FramesRunAtTheFrameTime) {
    const uint64_t before = engine.clock().frameCount;
    bl::Json r = ok("frames 3");
    EXPECT_EQ(engine.clock().frameCount, before + 3);
    EXPECT_EQ(r["frames"], 3);
    // The frame time here is 1/30 s, so three frames come to 0.1 s.
    EXPECT_NEAR(r["realTime"].get<double>(), 3.0 / 30, 1e-9);
}

// Counts whole game seconds and whole real seconds in two timed sequences.
class Ticker : public bl::Component {
public:
    int gameTicks = 0;
    int realTicks = 0;

    void onFirstFrame() override {
        start(countGame());
        start(countReal());
    }
    // Never finishes: each pass waits for one second of game time and then counts it, so the count
    // stands still while the time scale is 0.
    bl::Sequence countGame() {
        for (;;) {
            co_await bl::seconds(1);
            ++gameTicks;
        }
    }
    // The same loop on the real clock, which the time scale does not slow.
    bl::Sequence countReal() {
        for (;;) {
            co_await bl::realSeconds(1);
            ++realTicks;
        }
    }
};

// An engine whose only object counts seconds, advanced by a console with a given frame time.
struct TickingGame {
    // The frame of no length lets onFirstFrame start both sequences before any time passes.
    // Without it they would start inside the first frame of advance, and a tick due at the very
    // end could be missed.
    TickingGame() {
        ticker = engine.activeScene().create("Ticker")->add<Ticker>();
        engine.runFrame(0);
    }
    // Each call makes its own console, so the frame time can change between calls while the
    // engine's clock goes on from where it was.
    bl::Json advance(double frameTime, const std::string& seconds) {
        ConsoleSettings settings;
        settings.frameTime = frameTime;
        ScenarioConsole console(engine, registry, out, settings);
        return console.execute("advance " + seconds);
    }

    bl::Registry registry;
    bl::Engine engine;
    std::ostringstream out;
    Ticker* ticker = nullptr;
};

TEST(AdvanceTest, RealTimeAlwaysPassesGameTimeFollowsTheScale) {
    // The seconds given to advance are real seconds at each scale. At 1, 2.5 s holds two whole
    // seconds on both clocks; at 0 only the real clock ticks; at 0.5, 4 s gives 2 s of game time.
    // In that last row the final ticks fall due in the very last frame, so it also catches a total
    // that ends a hair short.
    struct Case {
        double scale;
        const char* seconds;
        int gameTicks;
        int realTicks;
        double gameTime;
    } cases[] = {
        {1, "2.5", 2, 2, 2.5},
        {0, "2.5", 0, 2, 0},
        {0.5, "4", 2, 4, 2},
    };
    for (const auto& c : cases) {
        TickingGame game;
        game.engine.setTimeScale(c.scale);
        bl::Json r = game.advance(1.0 / 30, c.seconds);
        EXPECT_EQ(r["ok"], true) << r.dump();
        EXPECT_EQ(game.ticker->gameTicks, c.gameTicks) << "scale " << c.scale;
        EXPECT_EQ(game.ticker->realTicks, c.realTicks) << "scale " << c.scale;
        EXPECT_NEAR(r["gameTime"].get<double>(), c.gameTime, 1e-9) << "scale " << c.scale;
        EXPECT_NEAR(r["realTime"].get<double>(), std::stod(c.seconds), 1e-9);
    }
}

TEST(AdvanceTest, TheLastFrameIsShorterSoTheTotalIsExact) {
    TickingGame game;
    bl::Json r = game.advance(0.4, "2.5");
    EXPECT_EQ(r["frames"], 7) << "six frames of 0.4 s and one of 0.1 s";
    EXPECT_NEAR(game.engine.clock().realTime, 2.5, 1e-12);
    // unscaledDeltaTime belongs to the latest frame, so this shows that the short one came last:
    // 2.5 - 6 * 0.4 = 0.1.
    EXPECT_NEAR(game.engine.clock().unscaledDeltaTime, 0.1, 1e-12);

    // In binary 0.3 / 0.1 comes out just under 3, so a plain rounding down would give two full
    // frames and a remainder to deal with. The clock already stands at 2.5 here, which is why the
    // frame count alone is checked.
    EXPECT_EQ(game.advance(0.1, "0.3")["frames"], 3) << "no sliver of a frame from rounding";
    EXPECT_EQ(game.advance(0.1, "0")["frames"], 0);
}

class EchoingConsoleTest : public ConsoleTest {
protected:
    // echoing is static because it is called while the base class is being built, before this
    // object's own part exists.
    EchoingConsoleTest() : ConsoleTest(echoing()) {}
    static ConsoleSettings echoing() {
        ConsoleSettings s;
        s.echoComments = true;
        return s;
    }
};

TEST_F(EchoingConsoleTest, CommentLinesAreCopiedForPeopleReading) {
    console.execute("# Open the depot.");
    console.execute("call @Depot Open  # trailing comments are not copied");
    // The comment has 17 characters and the newline is one more, so the first 20 end with the
    // opening of the JSON reply. The comment thus comes first, on a line of its own.
    EXPECT_EQ(out.str().substr(0, 20), "# Open the depot.\n{\"");
    EXPECT_EQ(out.str().find("trailing"), std::string::npos);
}

}  // namespace
}  // namespace busline::testing
