// Splits arbitrary bytes as one scenario line, then runs it on a live game: every line either
// runs or fails with a reason, and nothing crashes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzLimits.h"
#include "app/headless/GameSession.h"
#include "app/headless/ScenarioConsole.h"
#include "app/headless/ScriptLine.h"
#include "platform/core/Log.h"

namespace {

struct Game {
    Game() : session({":memory:", BUSLINE_CONTENT_DIR, nullptr}) {
        session.engine().setVirtualClock(true);
        if (!session.start(busline::SceneRef::byIndex(0)).empty()) abort();
    }
    busline::GameSession session;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const busline::ScriptLine split = busline::ScriptLine::split(line);
    if (!split.error.empty() && !split.tokens.empty()) abort();  // a bad line yields no words
    if (line.find('\n') != std::string_view::npos || !busline::fuzz::quickLine(split)) return 0;
    static Game game;
    std::ostringstream out;
    busline::ScenarioConsole console(game.session.engine(), game.session.registry(), out);
    const bl::Json result = console.execute(line);
    if (!result.is_null() && !result["ok"].get<bool>() && !result.contains("error")) abort();
    game.session.engine().log().clear();
    return 0;
}
