#pragma once

#include <cmath>
#include <cstdint>

namespace bl {

// A span of square cells on the ground (x, z), as the grids that file pieces of the world by
// where they lie cut it.
struct GroundCells {
    int x0, z0, x1, z1;

    // The cells of the given size, in metres, that [xlo, xhi] by [zlo, zhi] touches.
    static GroundCells of(float xlo, float zlo, float xhi, float zhi, float size) {
        return {cell(xlo, size), cell(zlo, size), cell(xhi, size), cell(zhi, size)};
    }
    int64_t count() const { return int64_t(x1 - x0 + 1) * (z1 - z0 + 1); }
    bool single() const { return x0 == x1 && z0 == z1; }
    static uint64_t key(int x, int z) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(z); }
    // Calls visit(key) for each cell of the span.
    template <class Visit>
    void each(Visit&& visit) const {
        for (int x = x0; x <= x1; ++x) {
            for (int z = z0; z <= z1; ++z)
                visit(key(x, z));
        }
    }

private:
    // Far-off or undefined bounds land on the edge of a span wide enough to be kept apart.
    static int cell(float v, float size) {
        constexpr float kEdge = 1e6f;
        const float c = std::floor(v / size);
        if (c > -kEdge && c < kEdge) return int(c);
        return c >= kEdge ? int(kEdge) : -int(kEdge);
    }
};

}  // namespace bl
