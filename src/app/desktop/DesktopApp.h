#pragma once

#include <cstdlib>
#include <iosfwd>

#include "app/headless/CommandLine.h"

namespace busline {

// The game in a window: SDL2 with an OpenGL 3.3 core context, the engine on the real clock,
// the scene drawn by the Renderer, its widgets by the UiPainter, input through the InputRouter
// and sound through the SoundPlayer. F11 toggles fullscreen; closing the window quits.
class DesktopApp {
public:
    DesktopApp(Options options, std::ostream& out, std::ostream& err);

    // Runs until the window closes (or the screenshot or frame report is done, or the level
    // --until-complete waits for ends); the process's exit code.
    int run();

    // Whether there is a display to open a window on (or SDL has been told which driver to use).
    // Here in the header: the executable asks before it opens the window's module.
    static bool displayAvailable() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            const char* v = std::getenv(name);
            if (v && *v) return true;
        }
        return false;
    }

private:
    Options m_options;
    std::ostream& m_out;
    std::ostream& m_err;
};

}  // namespace busline
