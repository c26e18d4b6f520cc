#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/SceneRef.h"

namespace busline {

// What the command line asked for.
struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    // ":memory:" keeps the saved data in memory; none means the default save file.
    std::optional<std::string> save;
    SceneRef scene = SceneRef::byIndex(0);
    std::optional<std::filesystem::path> script;
    double frameTime = 1.0 / 30;
    // --autoplay city LEVEL: play that city level (from 0) from the main menu on the autopilot;
    // --autoplay menu: the garage tour; --autoplay startup: from build index 0 to the main menu
    // (level unused for both).
    struct Autoplay {
        std::string mode;
        int level = 0;
    };
    std::optional<Autoplay> autoplay;
    // Empty unless --content names it: then the game looks for its content (see contentFolders).
    std::filesystem::path content;
    // The desktop window: its size when not fullscreen (--windowed WxH), a picture of it after
    // some seconds (--screenshot FILE --after S), a frame-time report over N frames
    // (--report-frames N), the level driven on the autopilot (--autodrive), keys pressed at
    // set times (--keys "1:Return,8.5:Escape", SDL's key names), and a run that must reach the
    // level's completion panel within some game seconds (--until-complete S). The seconds of
    // --after and --keys are frames times the frame time, whatever the game's time scale.
    struct WindowSize {
        int width = 0;
        int height = 0;
    };
    std::optional<WindowSize> windowed;
    std::optional<std::filesystem::path> screenshot;
    double screenshotAfter = 0;
    int reportFrames = 0;
    bool autodrive = false;
    struct KeyPress {
        double at = 0;
        std::string key;
    };
    std::vector<KeyPress> keys;
    std::optional<double> untilComplete;
    // Ends the windowed run after some game seconds (--quit-after S); with --sound-marks FILE
    // each frame writes its game time and the sound frames mixed so far.
    std::optional<double> quitAfter;
    std::optional<std::filesystem::path> soundMarks;
    // --date YYYY-MM-DD: the day the reward calendar counts as today; --set SECTION.KEY=VALUE:
    // overrides of content/settings.json, in order.
    std::optional<std::string> date;
    std::vector<std::string> settings;
    // --first-run: city level 1 from the start-up on the autopilot, drawn offscreen, a line an
    // event, its pictures and their contact sheet written into --pictures DIR (default: a new
    // folder in $TMPDIR or /tmp).
    bool firstRun = false;
    std::optional<std::filesystem::path> pictures;
};

// Reads busline's command line. A flag's value follows it ("--save x.db") or is joined to it
// ("--save=x.db"). The usage and the manual page are both written from the option table.
class CommandLine {
public:
    struct Parsed {
        Options options;
        std::string error;  // empty when the command line is good
    };
    // The arguments after the program's name.
    static Parsed parse(const std::vector<std::string>& args);

    // One line of the usage: a flag, the value it takes (empty for none) and what it does.
    // --autoplay has a line for each of its modes, its value naming the mode.
    struct Flag {
        std::string_view name;
        std::string_view value;
        std::string_view help;
    };
    static std::span<const Flag> flags();
    struct ExitCode {
        int code;
        std::string_view meaning;
    };
    static std::span<const ExitCode> exitCodes();

    static std::string usage();
    // Where the game looks for its content without --content, first first: $BUSLINE_CONTENT,
    // content/ beside the executable (a build folder), ../share/games/busline from the
    // executable's folder (an installed game, wherever its prefix is).
    static std::vector<std::filesystem::path> contentFolders(
        const std::filesystem::path& executableFolder, const char* environment);
    // The same table as a manual page in section 6 (roff), for the installed game.
    static std::string manualPage();
    // "busline VERSION", the version the build and its package carry.
    static std::string version();
};

}  // namespace busline
