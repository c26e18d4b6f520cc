#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bl {

// A terrain's heights on a regular grid: `rows` lines of `columns` values, the first line at
// the low-z edge, each line from low x to high x. The file holds exactly rows * columns
// little-endian 32-bit floats; the heights are those values times the height scale.
struct HeightGrid {
    // The largest grid a terrain file may hold along either side.
    static constexpr int kMostPerSide = 4097;

    // What a grid point's ground is, for its drawing: the surface file holds a byte a point in
    // the order of the heights.
    enum Surface : uint8_t { Natural = 0, Track = 1, Shore = 2 };

    int columns = 0;
    int rows = 0;
    std::vector<float> heights;
    std::vector<uint8_t> surface;  // empty when the terrain has no surface file
    float lowest = 0;
    float highest = 0;

    float at(int column, int row) const {
        return heights[static_cast<size_t>(row) * static_cast<size_t>(columns) +
                       static_cast<size_t>(column)];
    }

    // The grid of the file, or nothing with the reason it is refused (a grid size the file
    // does not match, a height that is not a finite number, a file that cannot be read).
    static std::optional<HeightGrid> read(const std::filesystem::path& file, int columns, int rows,
                                          float heightScale, std::string& error);
    // Reads the surface file for this grid into `surface`; false with the reason when the file
    // does not hold a byte a point or names a surface there is none of.
    bool readSurface(const std::filesystem::path& file, std::string& error);
};

}  // namespace bl
