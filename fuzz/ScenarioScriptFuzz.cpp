// Runs arbitrary bytes as a whole scenario script on a fresh game each time: the console must
// run it to its end or to its first failing line, and never crash.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "FuzzLimits.h"
#include "app/headless/GameSession.h"
#include "app/headless/ScenarioConsole.h"
#include "app/headless/ScriptLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > busline::fuzz::kMaxScriptBytes) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Lines that would spend long stretches of game time are left out: the fuzzer looks for
    // faults, and a script may legitimately ask for an hour of play.
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (busline::fuzz::quickLine(busline::ScriptLine::split(line))) kept += line + '\n';
    }
    busline::GameSession session({":memory:", BUSLINE_CONTENT_DIR, nullptr});
    session.engine().setVirtualClock(true);
    if (!session.start(busline::SceneRef::byIndex(0)).empty()) abort();
    std::ostringstream out;
    busline::ScenarioConsole console(session.engine(), session.registry(), out);
    std::istringstream script(kept);
    const int code = console.run(script);
    if (code != 0 && code != 1) abort();
    return 0;
}
