/*
 * Reads the command line, finds the content folder and hands over to one of the game's fronts.
 * Help and version are answered before the content is looked for, so they work without it. The
 * exit status is 2 for a bad command line and 1 for missing content or an exception; otherwise the
 * chosen front decides it.
 */
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/DesktopModule.h"
#include "app/desktop/DesktopApp.h"
#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessRunner.h"
#include "platform/scene/ContentPath.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = busline::CommandLine::parse(args);
    if (!parsed.error.empty()) {
        std::cerr << "busline: " << parsed.error << "\n\n" << busline::CommandLine::usage();
        return 2;
    }
    busline::Options& o = parsed.options;
    if (o.help) {
        std::cout << busline::CommandLine::usage();
        return 0;
    }
    if (o.version) {
        std::cout << busline::CommandLine::version() << '\n';
        return 0;
    }
    std::error_code ec;
    // The link names the running program's real file, even when it was started through a symbolic
    // link or found on PATH. argv[0] is the fallback when the link cannot be read.
    std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv[0], ec);
    const std::filesystem::path executableFolder = self.parent_path();
    std::vector<std::filesystem::path> folders{o.content};
    // A folder given as an option is the only one searched; the environment variable is read just
    // when there is none.
    if (o.content.empty())
        folders =
            busline::CommandLine::contentFolders(executableFolder, std::getenv("BUSLINE_CONTENT"));
    std::string lookError;
    const auto content = bl::ContentPath::find(folders, lookError);
    if (!content) {
        std::cerr << "busline: " << lookError << '\n';
        return 1;
    }
    o.content = *content;
    try {
        // The order of these tests decides between options given together: the first run wins over
        // headless, and headless over the window.
        if (o.firstRun)
            return busline::DesktopModule::run(executableFolder, o, std::cout, std::cerr,
                                               busline::DesktopFront::firstRun);
        if (o.headless) return busline::HeadlessRunner(o, std::cout, std::cerr).run();
        // Any of these options rules out the console demo, so the window front is started even
        // with no display found.
        bool windowOnly =
            o.windowed || o.screenshot || o.reportFrames || o.autodrive || !o.keys.empty();
        // With no display to open a window on, the game plays its console demo instead.
        if (!windowOnly && !busline::DesktopApp::displayAvailable()) {
            std::cerr << "busline: no display (DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER): "
                         "playing the console demo\n";
            return busline::HeadlessRunner(o, std::cout, std::cerr).runDemo();
        }
        return busline::DesktopModule::run(executableFolder, o, std::cout, std::cerr,
                                           busline::DesktopFront::window);
    } catch (const std::exception& e) {
        std::cerr << "busline: stopped by an unexpected error: " << e.what() << '\n';
        return 1;
    }
}
