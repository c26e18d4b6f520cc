#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/SceneRef.h"

namespace busline {

// What the command line asked for.
struct Options {
    bool headless = false;
    bool help = false;
    // ":memory:" keeps the saved data in memory; none means the default save file.
    std::optional<std::string> save;
    SceneRef scene = SceneRef::byIndex(0);
    std::optional<std::filesystem::path> script;
    double frameTime = 1.0 / 30;
    // --autoplay MODE LEVEL: play that level on the autopilot (MODE "city"; LEVEL from 0).
    struct Autoplay {
        std::string mode;
        int level = 0;
    };
    std::optional<Autoplay> autoplay;
    std::filesystem::path content = BUSLINE_CONTENT_DIR;
};

// Reads busline's command line:
//   busline [--headless] [--save PATH] [--scene INDEX|NAME] [--script FILE] [--frame-time S]
//           [--content DIR] [--autoplay MODE LEVEL]
// A flag's value follows it ("--save x.db") or is joined to it ("--save=x.db").
class CommandLine {
public:
    struct Parsed {
        Options options;
        std::string error;  // empty when the command line is good
    };
    // The arguments after the program's name.
    static Parsed parse(const std::vector<std::string>& args);
    static std::string usage();
};

}  // namespace busline
