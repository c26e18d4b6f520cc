/*
 * Turns the words of a command line into Options or an error text, and builds the usage and manual
 * page from the same table that the parser checks flags against. Parsing takes one pass over the
 * words: a flag is looked up, its value is taken from after '=' or from the next word, and it is
 * stored once it passes that flag's check. Rules on flags that need or exclude each other wait for
 * the end of the pass, so word order does not matter to them.
 */
#include "app/headless/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/headless/Autoplay.h"
#include "platform/rewards/CalendarDate.h"

namespace busline {

namespace {

// An empty value column marks a flag that takes no value. Rows with the same name must stand next
// to each other, since the usage joins neighbours into one bracketed choice. A new row also needs
// its own branch in parse: without one, a flag with no value would set help, and one with a value
// would be read as a frame time.
constexpr CommandLine::Flag kFlags[] = {
    {"--headless", "", "run without a window; with --script, run a scenario"},
    {"--save", "PATH",
     "the save file, or :memory: to keep saved data in memory only (default: the player's save "
     "file, $XDG_DATA_HOME/busline/save.db; the demo keeps it in memory)"},
    {"--scene", "INDEX|NAME", "the scene to start in, by build index or name (default 0)"},
    {"--script", "FILE", "a scenario console script (see docs/scenario-console.md)"},
    {"--frame-time", "S", "real seconds a frame lasts, above 0 and at most 1 (default 1/30)"},
    {"--content", "DIR",
     "the content folder (default: $BUSLINE_CONTENT, else the one beside the executable in a "
     "build folder, else the installed one)"},
    {"--autoplay", "city N", "from the main menu, play city level N (from 0) on the autopilot"},
    {"--autoplay", "parking N", "from the main menu, park in parking level N on the autopilot"},
    {"--autoplay", "offroad N",
     "from the main menu, drive off-road level N on the autopilot: pick-up, drop-off"},
    {"--autoplay", "scripted N",
     "from the main menu, play scripted level N through its level screen and next button"},
    {"--autoplay", "openworld",
     "from the main menu, tour the open world on the autopilot: three stops, a refuel for "
     "coins, then Home"},
    {"--autoplay", "menu", "tour the garage: browse, a refused and a good purchase, select"},
    {"--autoplay", "startup",
     "from build index 0 to the main menu: consent, profile, daily reward, each step printed"},
    {"--date", "YYYY-MM-DD", "the calendar day the daily reward counts as today"},
    {"--set", "SECTION.KEY=VALUE",
     "override one entry of content/settings.json, as in --set ads.fillRate=0 or --set "
     "consent.required=true (repeatable)"},
    {"--no-internet-lock", "",
     "play without the internet lock (short for --set internetLock.enabled=false)"},
    {"--first-run", "",
     "the first run without a display: from the start-up, play city level 1 on the autopilot, "
     "a line an event and a progress line, drawn offscreen, with pictures of its moments and a "
     "contact sheet in a folder named at the end"},
    {"--pictures", "DIR",
     "the folder --first-run writes its pictures into (default: a new one in $TMPDIR or /tmp)"},
    {"--windowed", "WxH",
     "open a window of that size (default: the display chosen in the settings, fullscreen at "
     "first; F11 toggles)"},
    {"--screenshot", "FILE", "save a PNG of the window after --after seconds, then quit"},
    {"--after", "S", "the seconds before --screenshot takes its picture (0 to 3600)"},
    {"--report-frames", "N", "print the mean and 99th-percentile frame time of N frames, quit"},
    {"--autodrive", "",
     "skip the opening, start the engine and drive the route on the autopilot (for screenshots "
     "and checks)"},
    {"--keys", "S:KEY,...",
     "press these keys (SDL names: Return, Escape, W) at these seconds, as in --keys "
     "1:Return,8.5:Escape; +KEY holds it down, -KEY lets it go. The seconds of --keys and "
     "--after are counted on the frame clock: each frame counts as one --frame-time, whatever "
     "the machine's speed, and runs on through pauses, when game time stands still"},
    {"--until-complete", "S",
     "quit when the level's completion panel shows (exit 0); exit 1 if the failure panel shows "
     "or S game seconds pass first"},
    {"--quit-after", "S", "quit after S game seconds (exit 0)"},
    {"--sound-marks", "FILE",
     "write a line a frame: the game time and the sample frames mixed so far, to line up a "
     "capture of the sound with the game"},
    {"--help", "", "print this usage and exit (also -h)"},
    {"--version", "", "print the game's version and exit"},
};

constexpr CommandLine::ExitCode kExitCodes[] = {
    {0, "done: the run, scenario or autoplay did what it set out to do"},
    {1,
     "a scenario line or an autoplay failed, the game could not start, or --until-complete saw "
     "no completion"},
    {2, "a bad command line"},
};

constexpr std::string_view kWithoutDisplay =
    "Without --headless, busline opens its window; with no display to open it on (no DISPLAY, "
    "WAYLAND_DISPLAY or SDL_VIDEODRIVER), it plays its demo (content/demo.scn) on the console.";

// -h has no row in the table, so it is named here; takesValue then finds no row for it and parse
// treats it as a plain switch.
bool known(const std::string& flag) {
    return flag == "-h" ||
           std::ranges::any_of(kFlags, [&](const CommandLine::Flag& f) { return f.name == flag; });
}

// --autoplay has a value column but takes one or two words depending on the mode, so parse reads
// it in a branch of its own.
bool takesValue(const std::string& flag) {
    return flag != "--autoplay" && std::ranges::any_of(kFlags, [&](const CommandLine::Flag& f) {
               return f.name == flag && !f.value.empty();
           });
}

// Pieces of text (words, or the items of a synopsis) laid out in lines of at most width
// columns, starting at column first; each line after the first is indented.
std::string wrap(const std::vector<std::string>& pieces, size_t first, size_t indent,
                 size_t width = 79) {
    std::string out;
    size_t column = first;
    bool pieceOnLine = false;
    for (const std::string& piece : pieces) {
        // The 1 is the space before the piece. After column 70, a piece of 8 just fits in 79 (70 +
        // 1 + 8), while one of 9 moves to the next line. The first piece of a line is never moved,
        // so one longer than the width does not leave an empty line before it.
        if (pieceOnLine && column + 1 + piece.size() > width) {
            out += '\n' + std::string(indent, ' ');
            column = indent;
            pieceOnLine = false;
        }
        if (pieceOnLine) {
            out += ' ';
            ++column;
        }
        out += piece;
        column += piece.size();
        pieceOnLine = true;
    }
    return out;
}

std::string wrap(std::string_view text, size_t first, size_t indent) {
    std::vector<std::string> words;
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find(' ', at), text.size());
        words.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return wrap(words, first, indent);
}

// "--flag VALUE", as the usage and the manual page name a line of the table.
std::string spelled(const CommandLine::Flag& f) {
    return std::string(f.name) + (f.value.empty() ? "" : " ") + std::string(f.value);
}

// Roff reads a backslash as an escape and a bare '-' as a hyphen; option names need the minus.
std::string roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '-') out += '\\';
        out += c;
    }
    return out;
}

// Splits the text at commas and each item at its first colon, appending to out, so repeated --keys
// add up. 8.5:Escape gives the time 8.5 and the key Escape; a + or - before the key stays part of
// its name. Like the readers below, it returns an empty string on success.
std::string readKeys(const std::string& text, std::vector<Options::KeyPress>& out) {
    size_t from = 0;
    // The test is <= so that a trailing comma is refused: "1:Return," has 9 characters, from
    // becomes 9, and the empty last item is still read.
    while (from <= text.size()) {
        size_t comma = std::min(text.find(',', from), text.size());
        std::string item = text.substr(from, comma - from);
        size_t colon = item.find(':');
        Options::KeyPress press;
        // Without a colon the range to read is empty, so from_chars fails. It also accepts inf and
        // nan, and nan would pass the test for a negative time, hence isfinite below.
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
    // Reading stops at the first character that is no digit, which must be the x: 1280x720 gives
    // 1280, then 720 from the character after it. A bare 1280 leaves x at end, so that is tested
    // before x is read.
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

// Shared by --until-complete and --quit-after, which differ only in the words of the message. The
// number goes into a local first, so a refused value never reaches out, whose being set is how
// parse later tells that the flag was given.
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
    // Zero has to be refused, since parse treats a reportFrames of 0 as no report asked for.
    if (ec != std::errc() || ptr != end || out < 1 || out > 1000000) {
        return "--report-frames takes a number of frames from 1 to 1000000, not '" + text + "'";
    }
    return {};
}

std::string readFrameTime(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Only a decimal number passes: 1/30 is refused because reading stops at the slash.
    if (ec != std::errc() || ptr != end || !std::isfinite(out) || out <= 0 || out > 1) {
        return "--frame-time takes the seconds of one frame, above 0 and at most 1 (as in "
               "0.0333), not '" +
               text + "'";
    }
    return {};
}

}  // namespace

// Expects the words after the program's name, since the first one is already read as a flag. A bad
// word returns at once with the options read up to then, so error has to be looked at before they
// are used. A value flag given twice keeps the later value, except --keys and --set, which add up.
CommandLine::Parsed CommandLine::parse(const std::vector<std::string>& args) {
    Parsed out;
    Options& o = out.options;
    // screenshotAfter is a plain number and cannot show whether --after was typed, which the rule
    // about --screenshot needs to know.
    bool sawAfter = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> value;
        // Only the first = splits, so --set=ads.fillRate=0 becomes the flag --set and the value
        // ads.fillRate=0. A word with a single dash stays whole, which makes -h=1 an unknown flag.
        if (size_t eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag.resize(eq);
        }
        if (!known(flag)) {
            out.error = (flag.starts_with("-") ? "unknown flag '" : "unexpected argument '") +
                        args[i] + "'";
            return out;
        }
        if (flag != "--autoplay" && !takesValue(flag)) {
            if (value) {
                out.error = flag + " takes no value";
                return out;
            }
            // Stored as the --set it is short for, in the order typed among the other overrides.
            // The other switches each set one bool, with help as the last case for both --help and
            // -h.
            if (flag == "--no-internet-lock") {
                o.settings.push_back("internetLock.enabled=false");
                continue;
            }
            (flag == "--headless"    ? o.headless
             : flag == "--autodrive" ? o.autodrive
             : flag == "--version"   ? o.version
             : flag == "--first-run" ? o.firstRun
                                     : o.help) = true;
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
            // The next word is taken as the level whatever it is: in --autoplay city --headless it
            // is --headless, which fails as a number and gives the error.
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
        // A value after = is used first; otherwise the next word is, even one that starts with a
        // dash, which is how --scene -1 gets as far as its own check. Moving i on keeps that word
        // from being read as a flag.
        if (!value) {
            if (i + 1 == args.size()) {
                out.error = flag + " needs a value";
                return out;
            }
            value = args[++i];
        }
        // Catches --save= and an empty quoted word, so the branches below can count on at least
        // one character.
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
            // Section and key must each have a character. ads.fillRate=0 has its dot at 3 and its
            // = at 12 and passes; ads=0.5 fails because the dot comes after the =, and ads.=1
            // because 3 + 1 is not below 4. The value may be empty, and whether such a setting
            // exists is not checked here.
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
        } else if (flag == "--pictures") {
            o.pictures = *value;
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
    // Help and version skip the rules below, so --help --script FILE works without --headless. A
    // bad word anywhere in the line has already returned its error by now.
    if (o.help || o.version) return out;
    // From here on a later rule overwrites the error of an earlier one, so a single message comes
    // out. --script FILE --autoplay city 0 without --headless breaks the first three rules and
    // reports that the two do not go together.
    if (o.script && !o.headless) out.error = "--script needs --headless";
    if (o.autoplay && !o.headless) out.error = "--autoplay needs --headless";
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
    if (o.pictures && !o.firstRun) out.error = "--pictures needs --first-run";
    // This names what a first run refuses, so a new flag is accepted beside --first-run until it
    // is added here; the same goes for the --headless rules above.
    if (o.firstRun &&
        (o.headless || o.autoplay || o.script || o.windowed || o.screenshot || o.reportFrames ||
         o.autodrive || !o.keys.empty() || o.untilComplete || o.quitAfter || o.soundMarks))
        out.error =
            "--first-run plays on its own: it takes --pictures, --save, --content, --set, "
            "--date and --frame-time";
    if (o.screenshot && o.reportFrames)
        out.error = "--screenshot and --report-frames do not go together";
    return out;
}

std::span<const CommandLine::Flag> CommandLine::flags() { return kFlags; }

std::span<const CommandLine::ExitCode> CommandLine::exitCodes() { return kExitCodes; }

// BUSLINE_VERSION has to be a string literal, as it is joined to its neighbour at compile time,
// here and in the manual page's title line.
std::string CommandLine::version() { return "busline " BUSLINE_VERSION; }

// Gives the candidate folders in order of preference without looking whether they exist; a null or
// empty environment adds none. With the executable in /usr/bin the last one is
// /usr/bin/../share/games/busline, the folder the manual page names.
std::vector<std::filesystem::path> CommandLine::contentFolders(
    const std::filesystem::path& executableFolder, const char* environment) {
    std::vector<std::filesystem::path> out;
    if (environment && *environment) out.emplace_back(environment);
    out.push_back(executableFolder / "content");
    out.push_back(executableFolder / ".." / "share" / "games" / "busline");
    return out;
}

std::string CommandLine::usage() {
    // The modes of --autoplay are one choice: [--autoplay city N | parking N | ...].
    std::vector<std::string> synopsis{"usage: busline"};
    for (size_t i = 0; i < std::size(kFlags); ++i) {
        const Flag& f = kFlags[i];
        // A row opens a bracket when the row before it has another name and closes one when the
        // row after it has. A flag with one row does both, as in [--save PATH], while the
        // --autoplay rows run from [--autoplay city N to | startup].
        const bool opens = i == 0 || kFlags[i - 1].name != f.name;
        const bool closes = i + 1 == std::size(kFlags) || kFlags[i + 1].name != f.name;
        synopsis.push_back((opens ? "[" + spelled(f) : "| " + std::string(f.value)) +
                           (closes ? "]" : ""));
    }
    // 15 is the width of "usage: busline" and a space, so later lines start under the first flag.
    std::string out = wrap(synopsis, 0, 15) + "\n\n";
    for (const Flag& f : kFlags) {
        std::string line = "  " + spelled(f);
        // The help starts at column 22. --save PATH takes 13 columns with its indent and gets 9
        // spaces; --set SECTION.KEY=VALUE takes 25, so its help starts on the next line.
        line += line.size() < 22 ? std::string(22 - line.size(), ' ')
                                 : std::string("\n") + std::string(22, ' ');
        out += line + wrap(f.help, 22, 22) + '\n';
    }
    out += '\n' + wrap(kWithoutDisplay, 0, 0) + "\n\nExit codes:\n";
    for (const ExitCode& e : kExitCodes) {
        // 5 counts two spaces, one digit and two spaces, so the alignment of wrapped lines relies
        // on one-digit codes.
        out += "  " + std::to_string(e.code) + "  " + wrap(e.meaning, 5, 5) + '\n';
    }
    return out;
}

// Written in man macros, where a line starting with a dot is a request, so each one must begin on
// a new line. Text from the tables goes through roff, while the fixed text here has its hyphens
// escaped by hand.
std::string CommandLine::manualPage() {
    std::string out = ".TH BUSLINE 6 \"\" \"busline " BUSLINE_VERSION "\" \"Games\"\n";
    out += ".SH NAME\nbusline \\- drive a city bus: routes, stops, passengers, parking\n";
    out += ".SH SYNOPSIS\n.B busline\n.RI [ OPTIONS ]\n";
    out +=
        ".SH DESCRIPTION\nA single\\-player bus\\-driving game: city routes with stops and "
        "passengers, parking tasks, off\\-road runs and an open world, with a garage, coins "
        "and progress saved as you play.\n.PP\n" +
        roff(kWithoutDisplay) + "\n.SH OPTIONS\n";
    for (const Flag& f : kFlags) {
        // The line after .TP is the entry's tag and the text after that its body. The quotes below
        // keep a value with a space, such as city N, as one argument of .B. Each row gets its own
        // entry, so --autoplay appears once per mode.
        out += ".TP\n.B " + roff(f.name);
        if (!f.value.empty()) out += " \"" + roff(f.value) + "\"";
        out += '\n' + roff(f.help) + '\n';
    }
    out += ".SH EXIT STATUS\n";
    for (const ExitCode& e : kExitCodes) {
        out += ".TP\n.B " + std::to_string(e.code) + '\n' + roff(e.meaning) + '\n';
    }
    out +=
        ".SH ENVIRONMENT\n.TP\n.B BUSLINE_CONTENT\nthe content folder, when no \\-\\-content "
        "is given\n.TP\n.B XDG_DATA_HOME\nwhere the save file lives (busline/save.db)\n";
    out +=
        ".SH FILES\n.TP\n.I /usr/share/games/busline\nthe game's scenes, models and "
        "sounds\n.TP\n.I /usr/share/doc/busline/player\\-guide.md\nthe player's guide\n";
    return out;
}

}  // namespace busline
