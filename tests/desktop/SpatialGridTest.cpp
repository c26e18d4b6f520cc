/*
 * Checks that culling against a camera frustum keeps what the view can see, first for single
 * spheres and boxes and then for a grid that sorts items into cells. The grid tests fill a regular
 * field of equal items, ask for the visible item numbers, and turn these back into positions to
 * judge them. Expected distances allow a cell's width of slack, because items may be given or left
 * out by whole cells.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/Frustum.h"
#include "app/desktop/SpatialGrid.h"

namespace busline {
namespace {

// A view from 2 m above the origin along +z, 60 degrees high, square, seeing 1 to 500 m.
glm::mat4 lookingNorth(glm::vec3 eye = {0, 2, 0}) {
    // Both matrices must be left-handed for +z to lie ahead; their product takes world points to
    // clip space, so the frustum is tested with world positions.
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 1.0f, 500.0f);
    return projection * glm::lookAtLH(eye, eye + glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
}

TEST(Frustum, SpheresAndBoxesOnEachSideOfItsPlanes) {
    const Frustum f(lookingNorth());
    struct Case {
        const char* where;
        glm::vec3 centre;
        float radius;
        bool outside;
    };
    const Case cases[] = {
        {"ahead", {0, 2, 50}, 1, false},
        {"behind", {0, 2, -10}, 1, true},
        {"behind, but reaching into the view", {0, 2, -10}, 12, false},
        {"past the far plane", {0, 2, 520}, 5, true},
        {"far to the right", {200, 2, 50}, 5, true},
        {"at the right edge", {30, 2, 50}, 3, false},
        {"high above", {0, 200, 50}, 5, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.outside(c.centre, c.radius), c.outside) << c.where;
        // The box encloses the sphere, and the cases are chosen so that both get the same answer.
        // Behind the eye, the near plane at z = 1 is 11 m from z = -10: radius 12 crosses it,
        // radius 1 does not.
        const glm::vec3 half(c.radius);
        EXPECT_EQ(f.outsideBox(c.centre - half, c.centre + half), c.outside) << c.where;
    }
    EXPECT_FALSE(f.outside({0, 2, -10}, 1, 15)) << "a margin grows the frustum";
    // Every corner of this box is out of view, yet no single plane has them all on its outer side.
    EXPECT_FALSE(f.outsideBox({-300, 0, -300}, {300, 10, 300})) << "a box round the eye";
}

// Items on a square of 20 m spacing from -200 to 200 m, numbered row by row.
struct Field {
    explicit Field(float radius) {
        for (int i = 0; i <= 20; ++i) {
            for (int j = 0; j <= 20; ++j) {
                glm::vec3 at(-200 + 20 * i, 1, -200 + 20 * j);
                // The number is taken before the push, so an item's number is its index in places:
                // i = 1, j = 2 gives item 23 at (-180, 1, -160).
                grid.insert(static_cast<uint32_t>(places.size()), at, radius);
                places.push_back(at);
            }
        }
    }
    SpatialGrid grid{64};
    std::vector<glm::vec3> places;
};

TEST(SpatialGrid, GivesWhatTheViewMaySeeAndLeavesOutWholeCellsBehindIt) {
    Field field(3);
    const Frustum f(lookingNorth());
    std::vector<uint32_t> seen = field.grid.visible({&f, 0, {0, 2, 0}});
    // Both adjacent_find and binary_search below rely on this order.
    std::sort(seen.begin(), seen.end());
    EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end()) << "each once";
    for (uint32_t item = 0; item < field.places.size(); ++item) {
        const glm::vec3 at = field.places[item];
        const bool given = std::binary_search(seen.begin(), seen.end(), item);
        // Nothing the view sees is left out.
        if (!f.outside(at, 3)) {
            EXPECT_TRUE(given) << at.x << " " << at.z;
        }
        // Cells wholly behind the eye give nothing.
        if (at.z < -70) {
            // A 64 m cell holding such an item ends before z = -6, and the 3 m radius reaches at
            // most -3, still short of the near plane.
            EXPECT_FALSE(given) << at.x << " " << at.z;
        }
    }
    EXPECT_LT(seen.size(), field.places.size() / 2);
}

TEST(SpatialGrid, SmallItemsStopAtTheDrawDistanceLargeOnesDoNot) {
    for (float radius : {0.5f, 4.0f}) {
        Field field(radius);
        const Frustum f(lookingNorth({0, 2, -200}));
        const std::vector<uint32_t> seen = field.grid.visible({&f, 0, {0, 2, -200}, 150});
        float farthest = 0;
        for (uint32_t item : seen)
            farthest = std::max(farthest, field.places[item].z + 200);
        if (radius < field.grid.smallRadius) {
            EXPECT_LT(farthest, 150 + 64 + 1) << "no small item from a cell beyond the reach";
        } else {
            // The last row is 400 m from this eye.
            EXPECT_GE(farthest, 380) << "large items are seen to the end of the field";
        }
    }
}

TEST(SpatialGrid, EachSizeHasItsOwnDrawDistance) {
    struct Case {
        const char* what;
        float radius;
        float reach;  // the farthest an item may be seen, with a cell's width of slack
    };
    const Case cases[] = {
        {"a figure", 0.5f, 100 + 64},
        {"a lamp", 4, 250 + 64},
        {"a building", 12, 1e9f},
    };
    for (const Case& c : cases) {
        Field field(c.radius);
        const Frustum f(lookingNorth({0, 2, -200}));
        SpatialGrid::Question q{&f, 0, {0, 2, -200}, 100};
        q.middleReach = 250;
        float farthest = 0;
        for (uint32_t item : field.grid.visible(q))
            farthest = std::max(farthest, field.places[item].z + 200);
        EXPECT_LT(farthest, c.reach + 1) << c.what;
        // The lamp must be seen to at least 250 m; the building's huge reach is capped at 380,
        // inside the field.
        EXPECT_GE(farthest, std::min(c.reach - 64, 380.0f)) << c.what << " is seen to its reach";
    }
}

TEST(SpatialGrid, AMarginBringsInCellsJustOutsideTheView) {
    Field field(1);
    const Frustum f(lookingNorth());
    const auto plain = field.grid.visible({&f, 0, {0, 2, 0}});
    const auto wider = field.grid.visible({&f, 40, {0, 2, 0}});
    EXPECT_GT(wider.size(), plain.size());
}

}  // namespace
}  // namespace busline
