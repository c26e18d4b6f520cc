#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

#include "app/desktop/DesktopEntry.h"

namespace busline {

// The window's module (the desktop front end with SDL, OpenGL, Dear ImGui and the model
// loader), opened the first time a window is wanted, from beside the executable in the build
// folder or from lib/games/busline beside games/ where the game is installed.
class DesktopModule {
public:
    static constexpr const char* kFileName = "busline-desktop.so";

    // Where the module is looked for, first found first, given the executable's folder.
    static std::vector<std::filesystem::path> folders(
        const std::filesystem::path& executableFolder);

    // Opens the module and runs `front` in it: the process's exit code, or 1 with the reason on
    // `err` when the module cannot be found or opened.
    static int run(const std::filesystem::path& executableFolder, const Options& options,
                   std::ostream& out, std::ostream& err, DesktopFront front);
};

}  // namespace busline
