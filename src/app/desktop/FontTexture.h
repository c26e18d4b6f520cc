#pragma once

#include <cstdint>

namespace busline {

// The UI's font atlas as the texture the UI is drawn with: one byte a pixel, its coverage, read
// as white of that opacity, which is all the atlas holds. The backend's own texture keeps four
// bytes a pixel in the driver for the same picture, so it is put down and this one takes its
// place. Made once the atlas is built and the backend's objects exist, with the window's
// context current; the atlas's own pixels can go as soon as it is made.
class FontTexture {
public:
    FontTexture();
    ~FontTexture();
    FontTexture(const FontTexture&) = delete;
    FontTexture& operator=(const FontTexture&) = delete;

    uint32_t texture() const { return m_texture; }

private:
    uint32_t m_texture = 0;
};

}  // namespace busline
