// Checks that a screenshot of the game shows what its screen must.
//   screenshot_check FILE.png [driving|pause|complete|consent|profile|picture]
// Every screen: enough distinct colours that it is no blank picture. Driving (or no screen
// named): a HUD band at the top that is not one flat colour, and the guidance arrow in its box
// beside the clock. Pause: the panel's title and its Resume button. Complete: the gold title
// and the Next level button. Consent: the form's card and its Accept button. Profile: the two
// gender buttons, on a canvas pushed down under the top banner. Picture: the colours alone.
// Places are the screens' own, on their 1920 x 1080 canvas, scaled to the picture.
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr int kFewestColours = 24;

// Colours rounded to 5 bits a channel, so that shading noise does not count.
int colour(const unsigned char* p) { return (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3); }

struct Picture {
    int w = 0, h = 0;
    const unsigned char* pixels = nullptr;
    const unsigned char* at(int x, int y) const { return pixels + 3 * (y * w + x); }
};

// Something the screen must show: in this part of the canvas, at least `share` of the pixels
// within `tolerance` of this colour.
struct Mark {
    const char* what;
    float x, y, width, height;
    unsigned char r, g, b;
    int tolerance;
    float share;
};

float shareNear(const Picture& p, const Mark& m) {
    const int x0 = static_cast<int>(m.x / 1920 * p.w), y0 = static_cast<int>(m.y / 1080 * p.h);
    const int x1 = static_cast<int>((m.x + m.width) / 1920 * p.w);
    const int y1 = static_cast<int>((m.y + m.height) / 1080 * p.h);
    int near = 0, all = 0;
    for (int y = y0; y < y1 && y < p.h; ++y) {
        for (int x = x0; x < x1 && x < p.w; ++x, ++all) {
            const unsigned char* c = p.at(x, y);
            near += std::abs(c[0] - m.r) <= m.tolerance && std::abs(c[1] - m.g) <= m.tolerance &&
                    std::abs(c[2] - m.b) <= m.tolerance;
        }
    }
    return all ? static_cast<float>(near) / static_cast<float>(all) : 0;
}

std::vector<Mark> marksOf(const char* screen) {
    if (!std::strcmp(screen, "driving"))
        return {{"the guidance arrow", 1284, 8, 94, 94, 255, 255, 255, 40, 0.15f}};
    if (!std::strcmp(screen, "pause"))
        return {{"the pause title", 760, 160, 400, 80, 255, 255, 255, 40, 0.04f},
                {"the Resume button", 770, 290, 380, 70, 0xF2, 0xA9, 0x3B, 40, 0.75f}};
    if (!std::strcmp(screen, "complete"))
        return {{"the gold title", 660, 180, 600, 90, 0xFF, 0xD2, 0x4A, 50, 0.04f},
                {"the Next level button", 670, 640, 580, 80, 0xF2, 0xA9, 0x3B, 40, 0.75f}};
    if (!std::strcmp(screen, "consent"))
        return {{"the consent form", 400, 640, 1120, 50, 0xFA, 0xFA, 0xF7, 10, 0.9f},
                {"the Accept button", 1020, 710, 420, 100, 0x2E, 0x86, 0xAB, 20, 0.6f}};
    if (!std::strcmp(screen, "profile")) {
        // The screen's canvas sits under the adaptive banner (162 rows), in the 918 below it.
        auto below = [](float y) { return 162 + y * 918 / 1080; };
        const float top = below(480), height = 120.0f * 918 / 1080;
        return {{"the top banner", 0, 0, 1920, 150, 0xF6, 0xF6, 0xF0, 12, 0.5f},
                {"the Male button", 540, top, 360, height, 0x3E, 0x7C, 0xB1, 20, 0.6f},
                {"the Female button", 1020, top, 360, height, 0xC2, 0x18, 0x5B, 20, 0.6f}};
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const char* screen = argc == 3 ? argv[2] : "any";
    const bool anyPicture = !std::strcmp(screen, "picture");
    if (argc < 2 || argc > 3 || (argc == 3 && !anyPicture && marksOf(screen).empty())) {
        std::fprintf(
            stderr,
            "usage: screenshot_check FILE.png [driving|pause|complete|consent|profile|picture]\n");
        return 2;
    }
    Picture p;
    int channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load(argv[1], &p.w, &p.h, &channels, 3), stbi_image_free);
    if (!pixels) {
        std::fprintf(stderr, "%s: cannot read the picture: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    p.pixels = pixels.get();
    std::set<int> all;
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x)
            all.insert(colour(p.at(x, y)));
    }
    // The top bar (timer and labels) spans the middle third of the top tenth.
    std::set<int> hud;
    for (int y = 0; y < p.h / 10; ++y) {
        for (int x = p.w / 3; x < 2 * p.w / 3; ++x)
            hud.insert(colour(p.at(x, y)));
    }
    std::printf("%s: %dx%d, %zu colours, %zu in the HUD band\n", argv[1], p.w, p.h, all.size(),
                hud.size());
    int failed = 0;
    if (static_cast<int>(all.size()) < kFewestColours) {
        std::fprintf(stderr, "the picture is nearly blank: %zu colours\n", all.size());
        ++failed;
    }
    // A panel covers the HUD; only the driving view shows it.
    const bool hudShows = !std::strcmp(screen, "any") || !std::strcmp(screen, "driving");
    if (hudShows && hud.size() < 3) {
        std::fprintf(stderr, "the HUD band is empty: %zu colours\n", hud.size());
        ++failed;
    }
    for (const Mark& m : marksOf(screen)) {
        const float share = shareNear(p, m);
        std::printf("%s: %.0f%% of its place in its colour (%.0f%% needed)\n", m.what, share * 100,
                    m.share * 100);
        if (share < m.share) {
            std::fprintf(stderr, "%s %s screenshot does not show %s\n", argv[1], screen, m.what);
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
