#pragma once

#include <filesystem>
#include <string>

namespace busline {

// Saves what the current OpenGL context has drawn into its back buffer as a PNG.
class Screenshot {
public:
    // Empty when the file was written, otherwise why not.
    static std::string save(const std::filesystem::path& file, int width, int height);
};

}  // namespace busline
