// Writes busline's manual page (section 6) from the option table the game reads its command
// line with, so the page and --help cannot drift apart.
#include <fstream>
#include <iostream>

#include "app/headless/CommandLine.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: busline-manual OUTPUT.6\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << busline::CommandLine::manualPage();
    return out.good() ? 0 : 1;
}
