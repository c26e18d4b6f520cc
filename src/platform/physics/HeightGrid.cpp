/*
 * Loads a terrain's heights, and optionally its surface bytes, from raw files without headers.
 * Since the files do not state their dimensions, the byte count is the check that the caller's
 * columns and rows fit. Both readers check everything before handing over a result, and put the
 * reason in `error` when they refuse.
 */
#include "platform/physics/HeightGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

namespace bl {

namespace {

// Assembled byte by byte, so the result does not depend on the machine's own byte order: 00 00 80
// 3F becomes 0x3F800000, which is 1.0.
float fromLittleEndian(const unsigned char* b) {
    const uint32_t bits =
        uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return std::bit_cast<float>(bits);
}

}  // namespace

std::optional<HeightGrid> HeightGrid::read(const std::filesystem::path& file, int columns, int rows,
                                           float heightScale, std::string& error) {
    if (columns < 2 || rows < 2 || columns > kMostPerSide || rows > kMostPerSide) {
        error = "a grid of " + std::to_string(columns) + " x " + std::to_string(rows) +
                " is not between 2 and " + std::to_string(kMostPerSide) + " on each side";
        return std::nullopt;
    }
    if (!std::isfinite(heightScale)) {
        error = "the height scale is not a finite number";
        return std::nullopt;
    }
    const uintmax_t count = uintmax_t(columns) * uintmax_t(rows);
    std::error_code failed;
    const uintmax_t size = std::filesystem::file_size(file, failed);
    if (failed) {
        error = "it cannot be read (" + failed.message() + ")";
        return std::nullopt;
    }
    // Checked before anything is allocated, which bounds the buffer by the largest grid: 4097 x
    // 4097 points, or 67,141,636 bytes. A 4 x 3 grid needs exactly 48.
    if (size != count * 4) {
        error = "it holds " + std::to_string(size) + " bytes where a grid of " +
                std::to_string(columns) + " x " + std::to_string(rows) + " needs " +
                std::to_string(count * 4) + (size < count * 4 ? " (too short)" : " (too long)");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = "it cannot be read to its end";
        return std::nullopt;
    }
    HeightGrid grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.heights.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < grid.heights.size(); ++i) {
        const float raw = fromLittleEndian(&bytes[i * 4]);
        const float h = raw * heightScale;
        // Tested after scaling, so it catches a NaN or infinity in the file as well as a finite
        // value that the scale pushes past the float range.
        if (!std::isfinite(h)) {
            // The values run row by row: with 4 columns, height 9 is column 1, row 2.
            error = "height " + std::to_string(i) + " (column " +
                    std::to_string(i % size_t(columns)) + ", row " +
                    std::to_string(i / size_t(columns)) + ") is not a finite number";
            return std::nullopt;
        }
        grid.heights[i] = h;
    }
    // At least 2 x 2 heights are present here, so both iterators can be read.
    const auto [lo, hi] = std::minmax_element(grid.heights.begin(), grid.heights.end());
    grid.lowest = *lo;
    grid.highest = *hi;
    return grid;
}

bool HeightGrid::readSurface(const std::filesystem::path& file, std::string& error) {
    // The heights must be loaded first, since their number sets the size expected here: one byte a
    // point, a quarter of the height file.
    const uintmax_t count = heights.size();
    std::error_code failed;
    const uintmax_t size = std::filesystem::file_size(file, failed);
    if (failed) {
        error = "it cannot be read (" + failed.message() + ")";
        return false;
    }
    if (size != count) {
        error = "it holds " + std::to_string(size) + " bytes where a grid of " +
                std::to_string(columns) + " x " + std::to_string(rows) + " needs " +
                std::to_string(count) + (size < count ? " (too short)" : " (too long)");
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = "it cannot be read to its end";
        return false;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] > Shore) {
            error = "point " + std::to_string(i) + " names surface " + std::to_string(bytes[i]) +
                    ", which is none of 0 (natural), 1 (track) and 2 (shore)";
            return false;
        }
    }
    // Stored only once every byte has passed, so a refused file leaves `surface` as it was.
    surface = std::move(bytes);
    return true;
}

}  // namespace bl
