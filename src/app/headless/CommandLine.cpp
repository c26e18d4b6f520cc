#include "app/headless/CommandLine.h"

#include <charconv>
#include <cmath>

namespace busline {

namespace {

bool takesValue(const std::string& flag) {
    return flag == "--save" || flag == "--scene" || flag == "--script" || flag == "--frame-time" ||
           flag == "--content";
}

std::string readFrameTime(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ec != std::errc() || ptr != end || !std::isfinite(out) || out <= 0 || out > 1) {
        return "--frame-time takes the seconds of one frame, above 0 and at most 1 (as in "
               "0.0333), not '" +
               text + "'";
    }
    return {};
}

}  // namespace

CommandLine::Parsed CommandLine::parse(const std::vector<std::string>& args) {
    Parsed out;
    Options& o = out.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> value;
        if (size_t eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag.resize(eq);
        }
        if (flag == "--headless" || flag == "--help" || flag == "-h") {
            if (value) {
                out.error = flag + " takes no value";
                return out;
            }
            (flag == "--headless" ? o.headless : o.help) = true;
            continue;
        }
        if (flag == "--autoplay") {
            if (value || i + 2 >= args.size()) {
                out.error = "--autoplay takes a mode and a level, as in --autoplay city 0";
                return out;
            }
            std::string mode = args[++i];
            const std::string& level = args[++i];
            int n = -1;
            auto [ptr, ec] = std::from_chars(level.data(), level.data() + level.size(), n);
            if (mode != "city") {
                out.error = "--autoplay knows the mode city, not '" + mode + "'";
                return out;
            }
            if (ec != std::errc() || ptr != level.data() + level.size() || n < 0) {
                out.error = "--autoplay takes a level index from 0, not '" + level + "'";
                return out;
            }
            o.autoplay = Options::Autoplay{mode, n};
            continue;
        }
        if (!takesValue(flag)) {
            out.error = (flag.starts_with("-") ? "unknown flag '" : "unexpected argument '") +
                        args[i] + "'";
            return out;
        }
        if (!value) {
            if (i + 1 == args.size()) {
                out.error = flag + " needs a value";
                return out;
            }
            value = args[++i];
        }
        if (value->empty()) {
            out.error = flag + " needs a value";
            return out;
        }
        if (flag == "--save") {
            o.save = *value;
        } else if (flag == "--scene") {
            o.scene = SceneRef::parse(*value);
        } else if (flag == "--script") {
            o.script = *value;
        } else if (flag == "--content") {
            o.content = *value;
        } else if (std::string err = readFrameTime(*value, o.frameTime); !err.empty()) {
            out.error = err;
            return out;
        }
    }
    if (o.script && !o.headless && !o.help)
        out.error = "--script needs --headless";
    if (o.autoplay && !o.headless && !o.help)
        out.error = "--autoplay needs --headless";
    if (o.autoplay && o.script)
        out.error = "--autoplay and --script do not go together";
    return out;
}

std::string CommandLine::usage() {
    return "usage: busline [--headless] [--save PATH] [--scene INDEX|NAME] [--script FILE]\n"
           "               [--frame-time S] [--content DIR] [--autoplay MODE LEVEL]\n"
           "\n"
           "  --headless        run without a window; with --script, run a scenario\n"
           "  --save PATH       the save file, or :memory: to keep saved data in memory only\n"
           "                    (default: the player's save file; the demo keeps it in memory)\n"
           "  --scene S         the scene to start in, by build index or name (default 0)\n"
           "  --script FILE     a scenario console script (see docs/scenario-console.md)\n"
           "  --frame-time S    real seconds a frame lasts, above 0 and at most 1 (default 1/30)\n"
           "  --content DIR     the content folder (default: the one the game was built with)\n"
           "  --autoplay city N play city level N (from 0) on the autopilot and report it\n"
           "\n"
           "Without --headless, busline plays its demo (content/demo.scn) on the console.\n"
           "Exit codes: 0 done, 1 a scenario line failed or the game could not start, 2 a bad\n"
           "command line.\n";
}

}  // namespace busline
