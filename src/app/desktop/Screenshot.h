#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace busline {

// What the current OpenGL context has drawn into its back buffer, as RGB pixels and as a PNG.
class Screenshot {
public:
    // Three bytes a pixel, rows from the bottom as OpenGL keeps them.
    static std::vector<unsigned char> read(int width, int height);
    // Pixels as read() gives them, written as a PNG; empty when the file was written,
    // otherwise why not.
    static std::string write(const std::filesystem::path& file, int width, int height,
                             const std::vector<unsigned char>& pixels);
    // read() then write().
    static std::string save(const std::filesystem::path& file, int width, int height);
};

}  // namespace busline
