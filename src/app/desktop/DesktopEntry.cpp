/*
 * Runs the asked front end and turns a standard exception into a message and exit code 1, so that
 * it does not cross the C entry point.
 */
#include "app/desktop/DesktopEntry.h"

#include <unistd.h>

#include <exception>
#include <ostream>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/FirstRun.h"

extern "C" int busline_desktop_run(const busline::Options& options, std::ostream& out,
                                   std::ostream& err, busline::DesktopFront front) {
    try {
        // The terminal test asks the process's standard output, not `out`.
        if (front == busline::DesktopFront::firstRun)
            return busline::FirstRun(options, out, err, isatty(STDOUT_FILENO) == 1).run();
        return busline::DesktopApp(options, out, err).run();
    } catch (const std::exception& e) {
        err << "busline: stopped by an unexpected error: " << e.what() << '\n';
        return 1;
    }
}
