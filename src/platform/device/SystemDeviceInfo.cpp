/*
 * Reads memory, processor and product name afresh on each call, from files under /proc and /sys
 * and from the standard library, and caches none of them. Where a name or the processor count is
 * missing, its getter gives a fallback.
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
        std::istringstream fields(line.substr(9));
        long long kilobytes = 0;
        std::string unit;
        // "MemTotal: 16384000 kB" gives 16000 MB; a missing number or another unit gives 0.
        if (!(fields >> kilobytes >> unit) || unit != "kB" || kilobytes < 0) return 0;
        return static_cast<int>(kilobytes / 1024);
    }
    return 0;
}

std::string SystemDeviceInfo::processorFromCpuinfo(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("model name")) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) return {};
        // A value of nothing but spaces counts as no name.
        const size_t from = line.find_first_not_of(' ', colon + 1);
        return from == std::string::npos ? std::string() : line.substr(from);
    }
    return {};
}

int SystemDeviceInfo::graphicsMemoryMB() const {
    // With 16000 MB of system memory and no figure set, this gives 8000.
    return m_graphicsMemory > 0 ? m_graphicsMemory : systemMemoryMB() / 2;
}

std::string SystemDeviceInfo::model() const {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    std::getline(in, name);
    // A file that cannot be opened leaves the name empty too.
    return name.empty() ? "Desktop computer" : name;
}

std::string SystemDeviceInfo::processorType() const {
    const std::string name = processorFromCpuinfo("/proc/cpuinfo");
    return name.empty() ? "unknown processor" : name;
}

int SystemDeviceInfo::systemMemoryMB() const { return memoryFromMeminfo("/proc/meminfo"); }

int SystemDeviceInfo::processorCount() const {
    const unsigned n = std::thread::hardware_concurrency();
    // The standard lets hardware_concurrency return 0 when the count is not known.
    return n == 0 ? 1 : static_cast<int>(n);
}

}  // namespace bl
