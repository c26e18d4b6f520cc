// Checks that a screenshot of the game shows something: enough distinct colours for a town,
// and a HUD band at the top of the picture that is not one flat colour. With colours named,
// it checks instead that each of them covers at least 0.5 % of the picture (within a few
// steps a channel), the way a screen's buttons and panels show it is there.
//   screenshot_check FILE.png [RRGGBB ...]
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int kFewestColours = 24;

// Colours rounded to 5 bits a channel, so that shading noise does not count.
int colour(const unsigned char* p) { return (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3); }

// Whether the picture shows the colour written as RRGGBB over enough of its pixels.
bool shows(const unsigned char* pixels, int count, const std::string& hex) {
    constexpr int kNear = 6;
    const long rgb = std::strtol(hex.c_str(), nullptr, 16);
    const int want[3] = {static_cast<int>(rgb >> 16 & 255), static_cast<int>(rgb >> 8 & 255),
                         static_cast<int>(rgb & 255)};
    int near = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char* p = pixels + 3 * i;
        if (std::abs(p[0] - want[0]) <= kNear && std::abs(p[1] - want[1]) <= kNear &&
            std::abs(p[2] - want[2]) <= kNear)
            ++near;
    }
    std::printf("#%s: %.2f %% of the picture\n", hex.c_str(), 100.0 * near / count);
    return near * 200 >= count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshot_check FILE.png [RRGGBB ...]\n");
        return 2;
    }
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(argv[1], &w, &h, &channels, 3),
                                                           stbi_image_free);
    if (!pixels) {
        std::fprintf(stderr, "%s: cannot read the picture: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    if (argc > 2) {
        bool all = true;
        for (int i = 2; i < argc; ++i)
            all = shows(pixels.get(), w * h, argv[i]) && all;
        return all ? 0 : 1;
    }
    std::set<int> all;
    for (int i = 0; i < w * h; ++i)
        all.insert(colour(pixels.get() + 3 * i));
    // The top bar (timer and labels) spans the middle third of the top tenth.
    std::set<int> hud;
    for (int y = 0; y < h / 10; ++y) {
        for (int x = w / 3; x < 2 * w / 3; ++x)
            hud.insert(colour(pixels.get() + 3 * (y * w + x)));
    }
    std::printf("%s: %dx%d, %zu colours, %zu in the HUD band\n", argv[1], w, h, all.size(),
                hud.size());
    if (static_cast<int>(all.size()) < kFewestColours) {
        std::fprintf(stderr, "the picture is nearly blank: %zu colours\n", all.size());
        return 1;
    }
    if (hud.size() < 3) {
        std::fprintf(stderr, "the HUD band is empty: %zu colours\n", hud.size());
        return 1;
    }
    return 0;
}
