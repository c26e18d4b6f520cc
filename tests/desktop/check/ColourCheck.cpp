// Checks that a part of a screenshot shows a colour: at least a share of the pixels in a box has
// that colour's hue, however lit (shading scales a colour, it keeps its proportions).
//   colour_check FILE.png RRGGBB X0 Y0 X1 Y1 PERCENT
// The box is in fractions of the picture's width and height.
#include <stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Shade {
    float r, g, b, sum;
};

Shade shade(float r, float g, float b) {
    float sum = r + g + b;
    if (sum <= 0) return {1.0f / 3, 1.0f / 3, 1.0f / 3, 0};
    return {r / sum, g / sum, b / sum, sum};
}

// The same hue: the channels' shares differ by little, and the pixel is not near black.
bool alike(const Shade& a, const Shade& want) {
    return a.sum > 0.2f * want.sum && std::abs(a.r - want.r) < 0.04f &&
           std::abs(a.g - want.g) < 0.04f && std::abs(a.b - want.b) < 0.04f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: colour_check FILE.png RRGGBB X0 Y0 X1 Y1 PERCENT\n");
        return 2;
    }
    unsigned long rgb = std::strtoul(argv[2], nullptr, 16);
    Shade want = shade(static_cast<float>(rgb >> 16 & 255), static_cast<float>(rgb >> 8 & 255),
                       static_cast<float>(rgb & 255));
    float box[4];
    for (int k = 0; k < 4; ++k)
        box[k] = std::strtof(argv[3 + k], nullptr);
    float least = std::strtof(argv[7], nullptr);
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(argv[1], &w, &h, &channels, 3),
                                                           stbi_image_free);
    if (!pixels) {
        std::fprintf(stderr, "%s: cannot read the picture: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    int x0 = static_cast<int>(box[0] * w), y0 = static_cast<int>(box[1] * h);
    int x1 = static_cast<int>(box[2] * w), y1 = static_cast<int>(box[3] * h);
    long inside = 0, matching = 0;
    for (int y = y0; y < y1 && y < h; ++y) {
        for (int x = x0; x < x1 && x < w; ++x) {
            const unsigned char* p = pixels.get() + 3 * (y * w + x);
            ++inside;
            if (alike(shade(p[0], p[1], p[2]), want)) ++matching;
        }
    }
    float percent = inside ? 100.0f * static_cast<float>(matching) / static_cast<float>(inside) : 0;
    std::printf("%s: %.1f%% of the box has the colour %s (at least %.1f%% wanted)\n", argv[1],
                percent, argv[2], least);
    return percent >= least ? 0 : 1;
}
