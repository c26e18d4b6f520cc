/*
 * Copies the back buffer into memory and encodes it as a PNG, with failures returned as text. The
 * pixels must be read before the buffers are swapped, since a swap leaves the back buffer's
 * contents undefined.
 */
#include "app/desktop/Screenshot.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <stb_image_write.h>

namespace busline {

std::vector<unsigned char> Screenshot::read(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // OpenGL pads rows to 4 bytes by default: 5 pixels take 15 bytes but would be stored as 16,
    // running past a buffer sized without padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::string Screenshot::write(const std::filesystem::path& file, int width, int height,
                              const std::vector<unsigned char>& pixels) {
    if (width <= 0 || height <= 0) return "the window has no size";
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
        return "the picture for " + file.string() + " is not " + std::to_string(width) + " x " +
               std::to_string(height);
    // OpenGL's rows run from the bottom; a PNG's from the top.
    stbi_flip_vertically_on_write(1);
    // The last argument is the row stride in bytes, width * 3 because read() packs rows without
    // gaps.
    if (!stbi_write_png(file.string().c_str(), width, height, 3, pixels.data(), width * 3))
        return "cannot write " + file.string();
    return {};
}

std::string Screenshot::save(const std::filesystem::path& file, int width, int height) {
    return write(file, width, height, read(width, height));
}

}  // namespace busline
