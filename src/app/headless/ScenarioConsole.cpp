/*
 * Runs a test script against the engine, one line at a time, and prints one JSON object for each
 * command. `run` feeds lines to `execute`, which splits a line, finds the command in a table,
 * checks its argument count and calls its handler. A handler fills the shared result object and
 * returns an error text, empty for success; `execute` turns that into "ok" and "error" and reports
 * it. Frames advance only through the commands that ask for them, so a script decides what happens
 * between two frames. The first failed command ends the script.
 */
#include "app/headless/ScenarioConsole.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "app/headless/JsonMatch.h"
#include "app/headless/SceneSwitch.h"
#include "app/headless/Snapshot.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/consent/LocalConsent.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace busline {

namespace {

// A typing slip such as "advance 1e9" must not leave a test run hanging for hours.
constexpr uint64_t kMaxFrames = 10'000'000;
// An absolute allowance: `expectValue` lets the script replace it, and `expectKey` widens it for
// large numbers.
constexpr double kDefaultTolerance = 1e-4;
// Where a touch lands when the script gives no point: the middle of the 1920 x 1080 canvas.
constexpr glm::vec2 kScreenCentre{960, 540};

// A bare word is read as JSON when it is JSON, and as text otherwise; a quoted word is text.
bl::Json valueOf(const Token& t) {
    if (t.quoted) return t.text;
    // With exceptions switched off, the parser marks bad input as discarded instead of throwing.
    // So `12` becomes a number and `true` a boolean, while `hello` stays text.
    bl::Json j = bl::Json::parse(t.text, nullptr, false);
    return j.is_discarded() ? bl::Json(t.text) : j;
}

bool parseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The parse stops at the first character that does not fit, so the end check rejects `3s`. It
    // also accepts `inf` and `nan`, which the finite check turns away.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Values outside the range of an int set the error code, and `3.0` fails because the parse
    // stops at the point.
    return ec == std::errc() && ptr == end;
}

std::string quote(const std::string& text) { return jsonText(bl::Json(text)); }

std::string operationNames(const bl::TypeInfo& info) {
    std::string out;
    for (const auto& op : info.operations)
        out += (out.empty() ? "" : ", ") + op.name;
    return out.empty() ? "none" : out;
}

std::string sceneText(const bl::Scene& scene) {
    return scene.name() + " (build index " + std::to_string(scene.buildIndex()) + ")";
}

// "line", "command" and "ok" lead, so a person scanning the output finds them first.
std::string formatLine(const bl::Json& j) {
    std::string out = "{";
    auto put = [&](const std::string& key, const bl::Json& v) {
        // A size of 1 means only the opening brace has been written, so the first entry gets no
        // comma.
        if (out.size() > 1) out += ",";
        out += jsonText(bl::Json(key)) + ":" + jsonText(v);
    };
    for (const char* lead : {"line", "command", "ok"}) {
        if (j.contains(lead)) put(lead, j[lead]);
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The leading three were written above; repeating them would give the object duplicate
        // keys.
        if (it.key() != "line" && it.key() != "command" && it.key() != "ok") {
            put(it.key(), it.value());
        }
    }
    return out + "}";
}

}  // namespace

ScenarioConsole::ScenarioConsole(bl::Engine& engine, const bl::Registry& registry,
                                 std::ostream& out, ConsoleSettings settings)
    : m_engine(engine),
      m_registry(registry),
      m_out(out),
      m_settings(std::move(settings)),
      m_selectors(engine, registry) {}

const std::vector<ScenarioConsole::Command>& ScenarioConsole::commands() {
    // The two numbers are the fewest and most arguments after the command's name. `execute`
    // enforces them before the call, and handlers index their arguments relying on that, so
    // lowering a minimum means adding a check in the handler.
    static const std::vector<Command> table = {
        {"load", "load INDEX|NAME", 1, 1, &ScenarioConsole::load},
        {"advance", "advance SECONDS", 1, 1, &ScenarioConsole::advance},
        {"frames", "frames N", 1, 1, &ScenarioConsole::frames},
        {"call", "call SEL OPERATION [ARG]", 2, 3, &ScenarioConsole::call},
        {"click", "click OBJ", 1, 1, &ScenarioConsole::click},
        {"enter", "enter OBJ TRIGGER", 2, 2, &ScenarioConsole::enter},
        {"exit", "exit OBJ TRIGGER", 2, 2, &ScenarioConsole::leave},
        {"contact", "contact OBJ OTHER", 2, 2, &ScenarioConsole::contact},
        {"press", "press KEY", 1, 1, &ScenarioConsole::press},
        {"touch", "touch [X Y]", 0, 2, &ScenarioConsole::touch},
        {"release", "release", 0, 0, &ScenarioConsole::release},
        {"key", "key set int|float|text KEY VALUE, or key get KEY", 2, 4, &ScenarioConsole::key},
        {"static", "static set Class.member VALUE, or static get Class.member", 2, 3,
         &ScenarioConsole::staticMember},
        {"get", "get SEL.field", 1, 1, &ScenarioConsole::get},
        {"set", "set SEL.field VALUE", 2, 2, &ScenarioConsole::set},
        {"expect", "expect active|key|nokey|value|text|log|scene|timescale ...", 1, 4,
         &ScenarioConsole::expect},
        {"dump", "dump", 0, 0, &ScenarioConsole::dump},
        {"ad", "ad close", 1, 1, &ScenarioConsole::ad},
        {"consent", "consent accept|decline", 1, 1, &ScenarioConsole::consent},
    };
    return table;
}

bl::Json ScenarioConsole::execute(std::string_view line) {
    // Blank lines and comments count as well, which keeps the number in step with the script's own
    // lines.
    ++m_line;
    ScriptLine split = ScriptLine::split(line);
    // A line that failed to split is not treated as blank even when it has no tokens; it goes on
    // below and is reported as a failure.
    if (split.error.empty() && split.tokens.empty()) {
        // Comments and the blank lines between them keep the script's paragraphs for a reader.
        if (m_settings.echoComments) {
            m_out << (split.hasComment ? "# " + split.comment : std::string()) << '\n';
        }
        // Null tells `run` that nothing was executed, which is neither success nor failure.
        return nullptr;
    }
    bl::Json result = bl::Json::object();
    result["line"] = m_line;
    std::string error = split.error;
    if (error.empty()) {
        const std::string& name = split.tokens.front().text;
        result["command"] = name;
        // The name is dropped, so a handler finds its first argument at index 0.
        Args args(split.tokens.begin() + 1, split.tokens.end());
        const Command* command = nullptr;
        for (const Command& c : commands()) {
            if (name == c.name) command = &c;
        }
        if (!command) {
            std::string names;
            for (const Command& c : commands())
                names += (names.empty() ? "" : ", ") + std::string(c.name);
            error = "unknown command '" + name + "' (commands: " + names + ")";
        } else if (args.size() < command->minArgs || args.size() > command->maxArgs) {
            error = std::string("usage: ") + command->usage;
        } else {
            // Fields the handler wrote before it failed stay in the result, so a failed line can
            // still show the value that was found.
            error = (this->*command->handler)(args, result);
        }
    }
    result["ok"] = error.empty();
    if (!error.empty()) {
        result["error"] = error;
        result["source"] = std::string(line);
    }
    report(line, result);
    return result;
}

void ScenarioConsole::report(std::string_view line, const bl::Json& result) {
    m_out << formatLine(result) << '\n';
    // Flushed after each command, so finished results are out even if a later command hangs or
    // crashes, and before the matching error text is written.
    m_out.flush();
    if (!result["ok"].get<bool>() && m_settings.errors) {
        *m_settings.errors << m_settings.source << ":" << m_line << ": " << line << "\n    "
                           << result["error"].get<std::string>() << '\n';
    }
}

int ScenarioConsole::run(std::istream& script) {
    std::string line;
    while (std::getline(script, line)) {
        // An editor's byte-order mark is not part of the first command.
        if (m_line == 0 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        bl::Json result = execute(line);
        // Null must be tested first, since a skipped line has no "ok" to read.
        if (!result.is_null() && !result["ok"].get<bool>()) return 1;
    }
    return 0;
}

void ScenarioConsole::runFrames(uint64_t count, double lastFrame, bl::Json& r) {
    for (uint64_t i = 0; i < count; ++i)
        m_engine.runFrame(m_settings.frameTime);
    // A last frame of 0 means there is none. Otherwise it runs for its own shorter time and counts
    // as one more frame in the result.
    if (lastFrame > 0) m_engine.runFrame(lastFrame);
    r["frames"] = count + (lastFrame > 0 ? 1 : 0);
    r["gameTime"] = m_engine.clock().gameTime;
    r["realTime"] = m_engine.clock().realTime;
}

std::string ScenarioConsole::load(const Args& a, bl::Json& r) {
    auto* loader = m_engine.system<bl::SceneLoader>();
    if (!loader) return "this engine has no scene loader";
    std::string err = switchScene(m_engine, *loader, SceneRef::parse(a[0].text));
    if (!err.empty()) return err;
    // Name and index are read back from the engine, so a scene loaded by number also reports its
    // name.
    r["scene"] = m_engine.activeScene().name();
    r["index"] = m_engine.activeScene().buildIndex();
    return {};
}

std::string ScenarioConsole::advance(const Args& a, bl::Json& r) {
    double seconds = 0;
    if (!parseNumber(a[0].text, seconds) || seconds < 0) {
        return "advance takes a number of seconds of 0 or more, not '" + a[0].text + "'";
    }
    const double frame = m_settings.frameTime;
    // Whole frames first; a rounding hair short of a whole frame counts as one.
    double whole = std::floor(seconds / frame + 1e-9);
    // Checked while the count is still a double, because converting one too large for the integer
    // type is undefined.
    if (whole > static_cast<double>(kMaxFrames)) {
        return "advance " + a[0].text + " would run more than " + std::to_string(kMaxFrames) +
               " frames";
    }
    // With frames of 0.5, advancing 1.2 gives 2 whole frames and a rest of 0.2, so 3 frames run.
    // With frames of 0.1, advancing 0.3 divides to just under 3; the small allowance makes it 3
    // whole frames, the rest comes out slightly negative, and no extra frame follows.
    double rest = seconds - whole * frame;
    runFrames(static_cast<uint64_t>(whole), rest > 1e-9 ? rest : 0, r);
    return {};
}

std::string ScenarioConsole::frames(const Args& a, bl::Json& r) {
    int count = 0;
    // Zero is accepted: no frame runs, and the result still reports the clocks.
    if (!parseInt(a[0].text, count) || count < 0 || static_cast<uint64_t>(count) > kMaxFrames) {
        return "frames takes a whole number from 0 to " + std::to_string(kMaxFrames) + ", not '" +
               a[0].text + "'";
    }
    runFrames(static_cast<uint64_t>(count), 0, r);
    return {};
}

// Invokes a named operation on the component a selector finds. The name and the number of
// arguments are checked before anything is invoked, so a mistake in either leaves the game
// untouched.
std::string ScenarioConsole::call(const Args& a, bl::Json& r) {
    auto c = m_selectors.component(a[0].text);
    if (!c) return c.error;
    const std::string& name = a[1].text;
    const bl::OperationInfo* op = c.value.info->operation(name);
    if (!op) {
        return c.value.info->name + " has no operation '" + name +
               "' (its operations: " + operationNames(*c.value.info) + ")";
    }
    // A missing argument is passed as null, but the checks below go by the argument count. A
    // script that writes `null` therefore passes as having given an argument.
    bl::Json arg = a.size() == 3 ? valueOf(a[2]) : bl::Json(nullptr);
    if (op->argument && a.size() < 3) {
        return "'" + name + "' needs an argument (" + op->argument->typeName() + ")";
    }
    if (!op->argument && a.size() == 3) return "'" + name + "' takes no argument";
    std::string err;
    try {
        // There are two ways to fail: a returned text means the argument was refused, while an
        // exception comes from the invocation and is turned into an ordinary failed command, so it
        // does not unwind through the whole run.
        err = op->invoke(c.value.self(), arg, m_selectors.references());
    } catch (const std::exception& e) {
        return c.value.component->describe() + ": " + name + " failed: " + e.what();
    }
    if (!err.empty()) return "the argument of '" + name + "' was refused: " + err;
    r["target"] = c.value.component->describe();
    return {};
}

std::string ScenarioConsole::click(const Args& a, bl::Json& r) {
    auto o = m_selectors.object(a[0].text);
    if (!o) return o.error;
    auto* button = o.value->get<bl::Button>();
    if (!button) return "no Button on " + o.value->path();
    // The click goes through the button itself, which can refuse it; a refusal fails the command.
    std::string refused = button->click();
    if (!refused.empty()) return "the click was refused: " + refused;
    r["target"] = o.value->path();
    return {};
}

// Resolves the two objects for `enter`, `leave` and `contact`. The outputs are written only on
// success, so callers must look at the error before using the pointers.
std::string ScenarioConsole::pair(const Args& a, bl::Object*& first, bl::Object*& second) {
    auto one = m_selectors.object(a[0].text);
    if (!one) return one.error;
    auto two = m_selectors.object(a[1].text);
    if (!two) return two.error;
    for (bl::Object* o : {one.value, two.value}) {
        if (!o->activeInHierarchy()) {
            return o->path() + " is inactive, and the physics tells inactive objects nothing";
        }
    }
    first = one.value;
    second = two.value;
    return {};
}

std::string ScenarioConsole::enter(const Args& a, bl::Json& r) {
    bl::Object *object = nullptr, *trigger = nullptr;
    if (std::string err = pair(a, object, trigger); !err.empty()) return err;
    // Both sides are told, the trigger first and then the object. The events are sent directly,
    // without moving anything or running a frame.
    trigger->sendTriggerEntered(*object);
    object->sendTriggerEntered(*trigger);
    r["object"] = object->path();
    r["trigger"] = trigger->path();
    return {};
}

std::string ScenarioConsole::leave(const Args& a, bl::Json& r) {
    bl::Object *object = nullptr, *trigger = nullptr;
    if (std::string err = pair(a, object, trigger); !err.empty()) return err;
    // The same order as in `enter`. Because `pair` refuses inactive objects, a script has to send
    // the exit before either side is switched off.
    trigger->sendTriggerLeft(*object);
    object->sendTriggerLeft(*trigger);
    r["object"] = object->path();
    r["trigger"] = trigger->path();
    return {};
}

std::string ScenarioConsole::contact(const Args& a, bl::Json& r) {
    bl::Object *object = nullptr, *other = nullptr;
    if (std::string err = pair(a, object, other); !err.empty()) return err;
    // Here the first object named is told first, then the other.
    object->sendContact(*other);
    other->sendContact(*object);
    r["object"] = object->path();
    r["other"] = other->path();
    return {};
}

std::string ScenarioConsole::press(const Args& a, bl::Json& r) {
    bl::Input& input = bl::Input::of(m_engine);
    // Down and up between frames: the next frame sees the press, and nothing stays held.
    input.pressKey(a[0].text);
    input.releaseKey(a[0].text);
    r["key"] = a[0].text;
    return {};
}

std::string ScenarioConsole::touch(const Args& a, bl::Json& r) {
    glm::vec2 at = kScreenCentre;
    // The table allows 0 to 2 arguments, so a lone coordinate has to be refused here.
    if (a.size() == 1) return "usage: touch [X Y]";
    if (a.size() == 2) {
        double x = 0, y = 0;
        if (!parseNumber(a[0].text, x) || !parseNumber(a[1].text, y)) {
            return "touch takes a point in canvas units, not '" + a[0].text + " " + a[1].text + "'";
        }
        at = {static_cast<float>(x), static_cast<float>(y)};
    }
    // The touch is only put down; `release` lifts it. No frame runs in between unless the script
    // asks for one.
    bl::Input::of(m_engine).touchDown(at);
    r["at"] = {at.x, at.y};
    return {};
}

std::string ScenarioConsole::release(const Args&, bl::Json&) {
    bl::Input::of(m_engine).touchUp();
    return {};
}

// Reads or writes one stored key. Reading a key that does not exist succeeds with null for type
// and value; a script that needs the key to be present uses `expect key`.
std::string ScenarioConsole::key(const Args& a, bl::Json& r) {
    bl::KeyStore& store = m_engine.store();
    if (a[0].text == "get" && a.size() == 2) {
        const std::string& name = a[1].text;
        r["key"] = name;
        auto entry = store.describe(name);
        r["type"] = entry ? bl::Json(keyTypeName(entry->type)) : bl::Json(nullptr);
        r["value"] = entry ? keyValue(*entry) : bl::Json(nullptr);
        return {};
    }
    // Catches the counts the table lets through but neither form uses, such as `key get` with
    // three arguments or `key set` without a value.
    if (a[0].text != "set" || a.size() != 4) {
        return "usage: key set int|float|text KEY VALUE, or key get KEY";
    }
    const std::string& type = a[1].text;
    const std::string& name = a[2].text;
    const std::string& text = a[3].text;
    // Tracks only whether the write was saved. Text that does not parse returns earlier, before
    // the store is touched.
    bool saved = true;
    if (type == "int") {
        int value = 0;
        if (!parseInt(text, value)) return "'" + text + "' is not a whole number (32-bit)";
        saved = store.writeInt(name, value);
    } else if (type == "float") {
        double value = 0;
        // The limit sits just under the largest float, so the narrowing below cannot overflow:
        // 1e39 is refused here although a double holds it.
        if (!parseNumber(text, value) || std::fabs(value) > 3.4e38) {
            return "'" + text + "' is not a number a float can hold";
        }
        saved = store.writeFloat(name, static_cast<float>(value));
    } else if (type == "text") {
        saved = store.writeText(name, text);
    } else {
        return "a key's type is int, float or text, not '" + type + "'";
    }
    r["key"] = name;
    r["type"] = type;
    // The entry is read back from the store, so the result shows what is held now and not the text
    // the script gave.
    auto entry = store.describe(name);
    r["value"] = entry ? keyValue(*entry) : bl::Json(nullptr);
    // Reported after the fields are filled, so the failed line still carries the key, its type and
    // the value kept for this run.
    if (!saved) {
        return "the value is kept for this run but the save refused it. " + store.saveNotice();
    }
    return {};
}

std::string ScenarioConsole::staticMember(const Args& a, bl::Json& r) {
    // Word and count are tested together, because the table allows 2 or 3 arguments for both
    // forms: `static get` with a value is refused.
    const bool isGet = a[0].text == "get" && a.size() == 2;
    const bool isSet = a[0].text == "set" && a.size() == 3;
    if (!isGet && !isSet) return "usage: static set Class.member VALUE, or static get Class.member";
    const std::string& name = a[1].text;
    const bl::Registry::StaticInfo* info = m_registry.findStatic(name);
    if (!info) {
        std::string known;
        for (const auto& [n, s] : m_registry.statics())
            known += (known.empty() ? "" : ", ") + n;
        return "no static '" + name +
               "' is registered (known: " + (known.empty() ? "none" : known) + ")";
    }
    if (isSet) {
        // The write converts the script's value and may refuse it. On success the code below reads
        // the member again, so the result shows its value after conversion.
        std::string err = info->write(m_engine, valueOf(a[2]), m_selectors.references());
        if (!err.empty()) return name + ": " + err;
    }
    r["name"] = name;
    r["value"] = info->codec->save(info->locate(m_engine));
    return {};
}

std::string ScenarioConsole::get(const Args& a, bl::Json& r) {
    auto f = m_selectors.field(a[0].text);
    if (!f) return f.error;
    // The codec gives the same JSON form that `expectValue` compares, so a value printed here can
    // serve as an expectation.
    r["value"] = f.value.codec->save(f.value.value);
    return {};
}

std::string ScenarioConsole::set(const Args& a, bl::Json& r) {
    auto f = m_selectors.field(a[0].text);
    if (!f) return f.error;
    // A refused write fails the command under the selector as the script wrote it; an accepted one
    // is read back through the codec.
    std::string err = f.value.write(valueOf(a[1]), m_selectors.references());
    if (!err.empty()) return a[0].text + ": " + err;
    r["value"] = f.value.codec->save(f.value.value);
    return {};
}

std::string ScenarioConsole::dump(const Args&, bl::Json& r) {
    r["snapshot"] = takeSnapshot(m_engine, m_registry, m_selectors);
    return {};
}

// The player's close button on the full-screen ad: before its end a rewarded one pays nothing.
std::string ScenarioConsole::ad(const Args& a, bl::Json& r) {
    if (a[0].text != "close") return "ad takes close, not '" + a[0].text + "'";
    // The cast gives null when another kind of ad network is in use, and that case is answered
    // like having no ad on screen.
    auto* ads = dynamic_cast<bl::LocalAdNetwork*>(bl::AdNetwork::of(m_engine));
    auto shown = ads ? ads->fullScreen() : std::nullopt;
    if (!shown) return "no full-screen ad is showing";
    // Recorded before the close, so the line describes the ad as it stood when it was closed.
    r["unit"] = shown->unit;
    r["elapsed"] = shown->elapsed;
    ads->closeFullScreen();
    return {};
}

std::string ScenarioConsole::consent(const Args& a, bl::Json&) {
    if (a[0].text != "accept" && a[0].text != "decline")
        return "consent takes accept or decline, not '" + a[0].text + "'";
    auto* form = dynamic_cast<bl::LocalConsent*>(bl::ConsentService::of(m_engine));
    if (!form || !form->formShowing()) return "no consent form is showing";
    // Only the two accepted words get this far, so anything that is not `accept` is a decline.
    form->answer(a[0].text == "accept");
    return {};
}

// Hands the check to the function for its kind, which follows the handler contract: fill the
// result, return an error or nothing. The table's upper limit covers the longest form, so the
// exact count is checked here for each kind.
std::string ScenarioConsole::expect(const Args& a, bl::Json& r) {
    struct Kind {
        const char* name;
        const char* usage;
        size_t args;  // after the kind; value takes one more, optional
        std::string (ScenarioConsole::*check)(const Args&, bl::Json&);
    };
    static const Kind kinds[] = {
        {"active", "expect active OBJ true|false", 2, &ScenarioConsole::expectActive},
        {"key", "expect key KEY VALUE", 2, &ScenarioConsole::expectKey},
        {"nokey", "expect nokey KEY", 1, &ScenarioConsole::expectNoKey},
        {"value", "expect value SEL.field VALUE [TOLERANCE]", 2, &ScenarioConsole::expectValue},
        {"text", "expect text OBJ TEXT", 2, &ScenarioConsole::expectText},
        {"log", "expect log TEXT", 1, &ScenarioConsole::expectLog},
        {"scene", "expect scene INDEX|NAME", 1, &ScenarioConsole::expectScene},
        {"timescale", "expect timescale VALUE", 1, &ScenarioConsole::expectTimeScale},
    };
    const std::string& name = a[0].text;
    r["kind"] = name;
    for (const Kind& k : kinds) {
        if (name != k.name) continue;
        // The kind is dropped as the command name was, so a check finds its own first argument at
        // index 0.
        Args rest(a.begin() + 1, a.end());
        bool optionalExtra = name == "value";
        // Only `value` may have one more: `expect value SEL.field 3 0.5` leaves 3 arguments, its 2
        // plus the tolerance.
        if (rest.size() != k.args && !(optionalExtra && rest.size() == k.args + 1)) {
            return std::string("usage: ") + k.usage;
        }
        return (this->*k.check)(rest, r);
    }
    // An unknown word is not a kind, so it is taken out of the result again and appears only in
    // the error.
    r.erase("kind");
    return "unknown expectation '" + name +
           "' (expect active, key, nokey, value, text, log, scene or timescale)";
}

std::string ScenarioConsole::expectActive(const Args& a, bl::Json& r) {
    auto o = m_selectors.object(a[0].text);
    if (!o) return o.error;
    if (a[1].text != "true" && a[1].text != "false") {
        return "expect active wants true or false, not '" + a[1].text + "'";
    }
    const bool wanted = a[1].text == "true";
    const bool active = o.value->activeInHierarchy();
    // Stored before the comparison, so the result shows the actual state whether the expectation
    // holds or not.
    r["value"] = active;
    if (active == wanted) return {};
    return o.value->path() + " is " + (active ? "active" : "inactive") +
           " in the hierarchy, expected " + (wanted ? "active" : "inactive");
}

// The stored entry's type decides how the script's text is read, so the same word `5` is compared
// as an int, a float or plain text. A key that is not stored fails at once.
std::string ScenarioConsole::expectKey(const Args& a, bl::Json& r) {
    const std::string& name = a[0].text;
    const std::string& text = a[1].text;
    auto entry = m_engine.store().describe(name);
    if (!entry) return "no key '" + name + "' is stored";
    bl::Json actual = keyValue(*entry);
    r["value"] = actual;
    switch (entry->type) {
        case bl::KeyStore::Entry::Type::Int: {
            int wanted = 0;
            if (!parseInt(text, wanted)) {
                return "key '" + name + "' holds an int, and '" + text + "' is not a whole number";
            }
            // Ints must be equal exactly; no tolerance applies.
            if (actual == bl::Json(wanted)) return {};
            break;
        }
        case bl::KeyStore::Entry::Type::Float: {
            double wanted = 0;
            if (!parseNumber(text, wanted)) {
                return "key '" + name + "' holds a float, and '" + text + "' is not a number";
            }
            // A float keeps about seven digits, so large values are compared relatively.
            double tolerance = std::max(kDefaultTolerance, std::fabs(wanted) * 1e-6);
            // A wanted 50 keeps the plain 0.0001, because a millionth of it is smaller; a wanted
            // 5000 allows 0.005.
            if (actual.is_number() && std::fabs(actual.get<double>() - wanted) <= tolerance) {
                return {};
            }
            break;
        }
        case bl::KeyStore::Entry::Type::Text:
            // The raw words are compared, so quoting makes no difference here: `12` and a quoted
            // 12 both match a stored text of 12.
            if (entry->text == text) return {};
            return "key '" + name + "' is " + quote(entry->text) + ", expected " + quote(text);
    }
    // Only int and float mismatches arrive here; the text case returns on both of its paths.
    return "key '" + name + "' is " + entry->text + ", expected " + text;
}

std::string ScenarioConsole::expectNoKey(const Args& a, bl::Json& r) {
    auto entry = m_engine.store().describe(a[0].text);
    // On success the value is null; on failure it shows what was found under the key.
    r["value"] = entry ? keyValue(*entry) : bl::Json(nullptr);
    if (!entry) return {};
    return "key '" + a[0].text + "' is stored (" + keyTypeName(entry->type) + " " +
           jsonText(keyValue(*entry)) + ")";
}

std::string ScenarioConsole::expectValue(const Args& a, bl::Json& r) {
    auto f = m_selectors.field(a[0].text);
    if (!f) return f.error;
    double tolerance = kDefaultTolerance;
    // The tolerance is checked only when given. A 0 is allowed and asks for exact equality.
    if (a.size() == 3 && (!parseNumber(a[2].text, tolerance) || tolerance < 0)) {
        return "a tolerance is a number of 0 or more, not '" + a[2].text + "'";
    }
    bl::Json actual = f.value.codec->save(f.value.value);
    r["value"] = actual;
    // The one tolerance covers every number inside a list or record. The message begins with the
    // script's selector and goes on with the path inside the value.
    std::string err = jsonMismatch(actual, valueOf(a[1]), tolerance);
    return err.empty() ? err : a[0].text + ": " + err;
}

std::string ScenarioConsole::expectText(const Args& a, bl::Json& r) {
    auto o = m_selectors.object(a[0].text);
    if (!o) return o.error;
    auto* text = o.value->get<bl::Text>();
    if (!text) return "no Text on " + o.value->path();
    r["value"] = text->text;
    // The whole text must be equal, capitals and spaces included, and the expected word is not
    // read as JSON.
    if (text->text == a[1].text) return {};
    return "the text of " + o.value->path() + " is " + quote(text->text) + ", expected " +
           quote(a[1].text);
}

std::string ScenarioConsole::expectLog(const Args& a, bl::Json&) {
    // No starting point is given, so a line logged well before the preceding command can satisfy
    // this too.
    if (m_engine.log().contains(a[0].text)) return {};
    return "no console line so far contains " + quote(a[0].text);
}

std::string ScenarioConsole::expectScene(const Args& a, bl::Json& r) {
    const bl::Scene& scene = m_engine.activeScene();
    r["scene"] = scene.name();
    r["index"] = scene.buildIndex();
    // The script may name the scene by build index or by name, and the failure message repeats
    // whichever was used.
    SceneRef wanted = SceneRef::parse(a[0].text);
    if (wanted.matches(scene)) return {};
    return "the active scene is " + sceneText(scene) + ", expected " +
           (wanted.index ? "build index " + wanted.text() : wanted.name);
}

std::string ScenarioConsole::expectTimeScale(const Args& a, bl::Json& r) {
    double wanted = 0;
    if (!parseNumber(a[0].text, wanted)) return "'" + a[0].text + "' is not a number";
    const double scale = m_engine.timeScale();
    r["value"] = scale;
    // This allowance is tighter than the default one: 0.50001 does not pass for 0.5, since they
    // differ by 0.00001.
    if (std::fabs(scale - wanted) <= 1e-6) return {};
    return "the time scale is " + jsonText(scale) + ", expected " + jsonText(wanted);
}

}  // namespace busline
