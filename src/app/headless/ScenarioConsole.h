#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/ScriptLine.h"
#include "app/headless/Selectors.h"

namespace busline {

struct ConsoleSettings {
    double frameTime = 1.0 / 30;     // real seconds of one frame of advance and frames
    bool echoComments = false;       // copy comment and blank lines to the output, for people
    std::ostream* errors = nullptr;  // where failures are also reported as readable text
    std::string source = "script";   // the script's name in those reports
};

// Drives a running game from script lines: advances time, presses buttons, keys and the
// screen, calls bound operations, delivers trigger and contact news, reads and writes keys,
// statics and fields, and checks expectations. Each line that holds a command prints one JSON
// line to the output.
// docs/scenario-console.md describes every command; tests and quality checks rely on it.
class ScenarioConsole {
public:
    ScenarioConsole(bl::Engine& engine, const bl::Registry& registry, std::ostream& out,
                    ConsoleSettings settings = {});

    // Runs the next line of a script (lines are numbered from 1 in the order they are given)
    // and prints its JSON line. Returns that line's value, whose "ok" says whether the command
    // succeeded; null for a blank or comment line, which prints nothing.
    bl::Json execute(std::string_view line);
    // Runs a script to its end (0) or to its first failing line (1).
    int run(std::istream& script);

    int lineNumber() const { return m_line; }
    const Selectors& selectors() const { return m_selectors; }

private:
    using Args = std::vector<Token>;
    using Handler = std::string (ScenarioConsole::*)(const Args&, bl::Json&);
    struct Command {
        const char* name;
        const char* usage;
        size_t minArgs;
        size_t maxArgs;
        Handler handler;
    };
    static const std::vector<Command>& commands();

    std::string load(const Args& a, bl::Json& r);
    std::string advance(const Args& a, bl::Json& r);
    std::string frames(const Args& a, bl::Json& r);
    std::string call(const Args& a, bl::Json& r);
    std::string click(const Args& a, bl::Json& r);
    std::string enter(const Args& a, bl::Json& r);
    std::string leave(const Args& a, bl::Json& r);
    std::string contact(const Args& a, bl::Json& r);
    std::string press(const Args& a, bl::Json& r);
    std::string touch(const Args& a, bl::Json& r);
    std::string release(const Args& a, bl::Json& r);
    std::string key(const Args& a, bl::Json& r);
    std::string staticMember(const Args& a, bl::Json& r);
    std::string get(const Args& a, bl::Json& r);
    std::string set(const Args& a, bl::Json& r);
    std::string expect(const Args& a, bl::Json& r);
    std::string dump(const Args& a, bl::Json& r);
    std::string ad(const Args& a, bl::Json& r);
    std::string consent(const Args& a, bl::Json& r);

    std::string expectActive(const Args& a, bl::Json& r);
    std::string expectKey(const Args& a, bl::Json& r);
    std::string expectNoKey(const Args& a, bl::Json& r);
    std::string expectValue(const Args& a, bl::Json& r);
    std::string expectText(const Args& a, bl::Json& r);
    std::string expectLog(const Args& a, bl::Json& r);
    std::string expectScene(const Args& a, bl::Json& r);
    std::string expectTimeScale(const Args& a, bl::Json& r);

    // Two objects, both active, that the physics would deliver news between.
    std::string pair(const Args& a, bl::Object*& first, bl::Object*& second);
    void runFrames(uint64_t count, double lastFrame, bl::Json& r);
    void report(std::string_view line, const bl::Json& result);

    bl::Engine& m_engine;
    const bl::Registry& m_registry;
    std::ostream& m_out;
    ConsoleSettings m_settings;
    Selectors m_selectors;
    int m_line = 0;
};

}  // namespace busline
