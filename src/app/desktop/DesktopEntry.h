#pragma once

#include <iosfwd>

#include "app/headless/CommandLine.h"

namespace busline {

// What the window's module is asked to run: the game in a window, or the first run that draws
// its moments offscreen.
enum class DesktopFront { window, firstRun };

}  // namespace busline

// The one symbol the window's module gives the executable, which opens the module only when it
// needs a window: a headless run never loads SDL, OpenGL, Dear ImGui or the model loader. The
// process's exit code; no exception leaves it.
extern "C" int busline_desktop_run(const busline::Options& options, std::ostream& out,
                                   std::ostream& err, busline::DesktopFront front);

namespace busline {

using DesktopRun = decltype(&busline_desktop_run);
inline constexpr const char* kDesktopRunSymbol = "busline_desktop_run";

}  // namespace busline
