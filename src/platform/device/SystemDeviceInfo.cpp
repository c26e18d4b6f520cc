/*
 * Reads the machine's memory and processor figures. A meminfo file that is missing, has no
 * MemTotal line or has a malformed one gives 0.
 */
#include "platform/device/SystemDeviceInfo.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace bl {

int SystemDeviceInfo::memoryFromMeminfo(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("MemTotal:")) continue;
        // 9 is the length of "MemTotal:".
        std::istringstream fields(line.substr(9));
        long long kilobytes = 0;
        std::string unit;
        if (!(fields >> kilobytes >> unit) || unit != "kB" || kilobytes < 0) return 0;
        // Rounds down: 8388608 kB gives 8192, and 1023 kB gives 0.
        return static_cast<int>(kilobytes / 1024);
    }
    return 0;
}

int SystemDeviceInfo::systemMemoryMB() const { return memoryFromMeminfo("/proc/meminfo"); }

int SystemDeviceInfo::processorCount() const {
    const unsigned n = std::thread::hardware_concurrency();
    // The library returns 0 when the count is unknown.
    return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace bl
