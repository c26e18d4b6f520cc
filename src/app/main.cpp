#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = busline::CommandLine::parse(args);
    if (!parsed.error.empty()) {
        std::cerr << "busline: " << parsed.error << "\n\n" << busline::CommandLine::usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << busline::CommandLine::usage();
        return 0;
    }
    try {
        busline::HeadlessRunner runner(parsed.options, std::cout, std::cerr);
        // No desktop front end yet: without --headless the game plays its console demo.
        return parsed.options.headless ? runner.run() : runner.runDemo();
    } catch (const std::exception& e) {
        std::cerr << "busline: stopped by an unexpected error: " << e.what() << '\n';
        return 1;
    }
}
