#include "app/headless/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/headless/Autoplay.h"
#include "platform/rewards/CalendarDate.h"

namespace busline {

namespace {

bool takesValue(const std::string& flag) {
    return flag == "--save" || flag == "--scene" || flag == "--script" || flag == "--frame-time" ||
           flag == "--content" || flag == "--windowed" || flag == "--screenshot" ||
           flag == "--after" || flag == "--report-frames" || flag == "--keys" ||
           flag == "--until-complete" || flag == "--quit-after" || flag == "--sound-marks" ||
           flag == "--date" || flag == "--set";
}

std::string readKeys(const std::string& text, std::vector<Options::KeyPress>& out) {
    size_t from = 0;
    while (from <= text.size()) {
        size_t comma = std::min(text.find(',', from), text.size());
        std::string item = text.substr(from, comma - from);
        size_t colon = item.find(':');
        Options::KeyPress press;
        const char* end = item.data() + (colon == std::string::npos ? 0 : colon);
        auto [ptr, ec] = std::from_chars(item.data(), end, press.at);
        if (colon == std::string::npos || colon + 1 == item.size() || ec != std::errc() ||
            ptr != end || !std::isfinite(press.at) || press.at < 0) {
            return "--keys takes seconds and key names, as in 1:Return,8.5:Escape, not '" + item +
                   "'";
        }
        press.key = item.substr(colon + 1);
        out.push_back(press);
        from = comma + 1;
    }
    return {};
}

std::string readWindowSize(const std::string& text, Options::WindowSize& out) {
    const char* end = text.data() + text.size();
    auto [x, ec] = std::from_chars(text.data(), end, out.width);
    bool good = ec == std::errc() && x != end && (*x == 'x' || *x == 'X');
    if (good) {
        auto [ptr, ec2] = std::from_chars(x + 1, end, out.height);
        good = ec2 == std::errc() && ptr == end;
    }
    if (!good || out.width < 320 || out.height < 240 || out.width > 7680 || out.height > 4320) {
        return "--windowed takes a size from 320x240 to 7680x4320, as in 1280x720, not '" + text +
               "'";
    }
    return {};
}

std::string readAfter(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ec != std::errc() || ptr != end || !std::isfinite(out) || out < 0 || out > 3600) {
        return "--after takes the seconds before the screenshot, from 0 to 3600, not '" + text +
               "'";
    }
    return {};
}

std::string readUntilComplete(const std::string& text, std::optional<double>& out,
                              const char* flag = "--until-complete",
                              const char* what = "the level may last") {
    const char* end = text.data() + text.size();
    double seconds = 0;
    auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
    if (ec != std::errc() || ptr != end || !std::isfinite(seconds) || seconds <= 0 ||
        seconds > 3600) {
        return std::string(flag) + " takes the game seconds " + what +
               ", above 0 and at most 3600, not '" + text + "'";
    }
    out = seconds;
    return {};
}

std::string readFrameCount(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ec != std::errc() || ptr != end || out < 1 || out > 1000000) {
        return "--report-frames takes a number of frames from 1 to 1000000, not '" + text + "'";
    }
    return {};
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
    bool sawAfter = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> value;
        if (size_t eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag.resize(eq);
        }
        if (flag == "--headless" || flag == "--help" || flag == "-h" || flag == "--autodrive") {
            if (value) {
                out.error = flag + " takes no value";
                return out;
            }
            (flag == "--headless"    ? o.headless
             : flag == "--autodrive" ? o.autodrive
                                     : o.help) = true;
            continue;
        }
        if (flag == "--no-internet-lock") {
            if (value) {
                out.error = flag + " takes no value";
                return out;
            }
            o.settings.push_back("internetLock.enabled=false");
            continue;
        }
        if (flag == "--autoplay") {
            if (value || i + 1 >= args.size()) {
                out.error =
                    "--autoplay takes a mode and a level, as in --autoplay city 0, or "
                    "the menu tour, --autoplay menu";
                return out;
            }
            const std::string& mode = args[++i];
            // The open world takes the level index the menus left behind, as a player's does.
            if (mode == "menu" || mode == "startup" || mode == "openworld") {
                o.autoplay = Options::Autoplay{mode, 0};
                continue;
            }
            if (!Autoplay::knowsMode(mode)) {
                out.error =
                    "--autoplay knows the modes city, parking, offroad, openworld, scripted, menu "
                    "and startup, not '" +
                    mode + "'";
                return out;
            }
            if (i + 1 >= args.size()) {
                out.error = "--autoplay " + mode +
                            " takes a level index from 0, as in --autoplay " + mode + " 0";
                return out;
            }
            const std::string& level = args[++i];
            int n = -1;
            auto [ptr, ec] = std::from_chars(level.data(), level.data() + level.size(), n);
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
            // A negative number names no scene: say how indices count rather than look for
            // a scene of that name.
            int negative = 0;
            const char* end = value->data() + value->size();
            if (auto [ptr, ec] = std::from_chars(value->data(), end, negative);
                ec == std::errc() && ptr == end && negative < 0) {
                out.error =
                    "--scene takes a build index or a scene name, and build indices "
                    "start at 0, not '" +
                    *value + "'";
                return out;
            }
        } else if (flag == "--script") {
            o.script = *value;
        } else if (flag == "--content") {
            o.content = *value;
        } else if (flag == "--screenshot") {
            o.screenshot = *value;
        } else if (flag == "--windowed") {
            Options::WindowSize size;
            if (std::string err = readWindowSize(*value, size); !err.empty()) {
                out.error = err;
                return out;
            }
            o.windowed = size;
        } else if (flag == "--after") {
            if (std::string err = readAfter(*value, o.screenshotAfter); !err.empty()) {
                out.error = err;
                return out;
            }
            sawAfter = true;
        } else if (flag == "--keys") {
            if (std::string err = readKeys(*value, o.keys); !err.empty()) {
                out.error = err;
                return out;
            }
        } else if (flag == "--until-complete") {
            if (std::string err = readUntilComplete(*value, o.untilComplete); !err.empty()) {
                out.error = err;
                return out;
            }
        } else if (flag == "--date") {
            if (!bl::CalendarDate::parse(*value)) {
                out.error = "--date takes a calendar day as YYYY-MM-DD, not '" + *value + "'";
                return out;
            }
            o.date = *value;
        } else if (flag == "--set") {
            const size_t eq = value->find('=');
            const size_t dot = value->find('.');
            if (eq == std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 >= eq) {
                out.error = "--set takes SECTION.KEY=VALUE, as in --set ads.fillRate=0, not '" +
                            *value + "'";
                return out;
            }
            o.settings.push_back(*value);
        } else if (flag == "--quit-after") {
            if (std::string err =
                    readUntilComplete(*value, o.quitAfter, "--quit-after", "the run lasts");
                !err.empty()) {
                out.error = err;
                return out;
            }
        } else if (flag == "--sound-marks") {
            o.soundMarks = *value;
        } else if (flag == "--report-frames") {
            if (std::string err = readFrameCount(*value, o.reportFrames); !err.empty()) {
                out.error = err;
                return out;
            }
        } else if (std::string err = readFrameTime(*value, o.frameTime); !err.empty()) {
            out.error = err;
            return out;
        }
    }
    if (o.script && !o.headless && !o.help) out.error = "--script needs --headless";
    if (o.autoplay && !o.headless && !o.help) out.error = "--autoplay needs --headless";
    if (o.autoplay && o.script) out.error = "--autoplay and --script do not go together";
    if (sawAfter && !o.screenshot) out.error = "--after needs --screenshot";
    if (o.headless &&
        (o.windowed || o.screenshot || o.reportFrames || o.autodrive || !o.keys.empty()))
        out.error =
            "--windowed, --screenshot, --report-frames, --autodrive and --keys need the "
            "window, not --headless";
    if (o.headless && o.untilComplete)
        out.error = "--until-complete needs the window, not --headless";
    if (o.headless && (o.quitAfter || o.soundMarks))
        out.error = "--quit-after and --sound-marks need the window, not --headless";
    if (o.screenshot && o.reportFrames)
        out.error = "--screenshot and --report-frames do not go together";
    return out;
}

std::string CommandLine::usage() {
    return "usage: busline [--headless] [--save PATH] [--scene INDEX|NAME] [--script FILE]\n"
           "               [--frame-time S] [--content DIR] [--autoplay city N | menu]\n"
           "               [--windowed WxH] [--screenshot FILE --after S] [--report-frames N]\n"
           "               [--autodrive] [--keys S:KEY,...] [--until-complete S]\n"
           "               [--quit-after S] [--sound-marks FILE]\n"
           "               [--autoplay startup] [--date YYYY-MM-DD] [--set SECTION.KEY=VALUE]\n"
           "               [--no-internet-lock]\n"
           "\n"
           "  --headless        run without a window; with --script, run a scenario\n"
           "  --save PATH       the save file, or :memory: to keep saved data in memory only\n"
           "                    (default: the player's save file; the demo keeps it in memory)\n"
           "  --scene S         the scene to start in, by build index or name (default 0)\n"
           "  --script FILE     a scenario console script (see docs/scenario-console.md)\n"
           "  --frame-time S    real seconds a frame lasts, above 0 and at most 1 (default 1/30)\n"
           "  --content DIR     the content folder (default: the one the game was built with)\n"
           "  --autoplay city N from the main menu, play city level N (from 0) on the autopilot\n"
           "  --autoplay menu   tour the garage: browse, a refused and a good purchase, select\n"
           "  --autoplay openworld  from the main menu, tour the open world on the autopilot:\n"
           "                    three stops, a refuel for coins, then Home\n"
           "  --autoplay startup from build index 0 to the main menu: consent, profile, daily\n"
           "                    reward, each step printed\n"
           "  --date YYYY-MM-DD the calendar day the daily reward counts as today\n"
           "  --set S.K=VALUE   override one entry of content/settings.json, as in\n"
           "                    --set ads.fillRate=0 or --set consent.required=true (repeatable)\n"
           "  --no-internet-lock  play without the internet lock (--set "
           "internetLock.enabled=false)\n"
           "  --windowed WxH    open a window of that size (default: fullscreen; F11 toggles)\n"
           "  --screenshot FILE save a PNG of the window after --after S seconds, then quit\n"
           "  --report-frames N print the mean and 99th-percentile frame time of N frames, quit\n"
           "  --autodrive       skip the opening, start the engine and drive the route on the\n"
           "                    autopilot (for screenshots and checks)\n"
           "  --keys S:KEY,...  press these keys (SDL names: Return, Escape, W) at these\n"
           "                    seconds, as in --keys 1:Return,8.5:Escape; +KEY holds it\n"
           "                    down, -KEY lets it go\n"
           "                    The seconds of --keys and --after are counted on the frame\n"
           "                    clock: each frame counts as one --frame-time, whatever the\n"
           "                    machine's speed, and runs on through pauses, when game time\n"
           "                    stands still\n"
           "  --until-complete S quit when the level's completion panel shows (exit 0); exit 1\n"
           "                    if the failure panel shows or S game seconds pass first\n"
           "  --quit-after S    quit after S game seconds (exit 0)\n"
           "  --sound-marks FILE write a line a frame: the game time and the sample frames\n"
           "                    mixed so far, to line up a capture of the sound with the game\n"
           "\n"
           "Without --headless, busline opens its window; with no display to open it on (no\n"
           "DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER), it plays its demo (content/demo.scn)\n"
           "on the console.\n"
           "Exit codes: 0 done, 1 a scenario line failed, the game could not start or\n"
           "--until-complete saw no completion, 2 a bad command line.\n";
}

}  // namespace busline
