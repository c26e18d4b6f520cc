#include "platform/core/TimedWaits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace bl {
namespace {

struct Add {
    double now;
    double length;
};

// Hands out every wait, returning the order numbers (the index of the add) in turn.
std::vector<uint64_t> drain(TimedWaits<int>& waits) {
    std::vector<uint64_t> out;
    while (!waits.empty()) {
        out.push_back(waits.front().order);
        waits.pop();
    }
    return out;
}

TEST(TimedWaitsTest, HandsOutByDueTimeThenByTheOrderMade) {
    struct Case {
        const char* what;
        std::vector<Add> adds;
        std::vector<uint64_t> expected;
    } cases[] = {
        {"one length keeps the order made", {{0, 1}, {0, 1}, {0.5, 1}}, {0, 1, 2}},
        {"a shorter wait made later ends first", {{0, 2}, {0, 1}, {0.5, 0.25}}, {2, 1, 0}},
        // 0.25 + 0.5 and 0.5 + 0.25 are both exactly 0.75: the one made first goes first.
        {"equal due times of two lengths", {{0.5, 0.25}, {0.25, 0.5}, {0, 0.75}}, {0, 1, 2}},
        {"a wait of nothing", {{0, 1}, {0, 0}, {0, 0}}, {1, 2, 0}},
        {"the clock set back", {{5, 1}, {1, 1}, {3, 1}, {0, 1}}, {3, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        TimedWaits<int> waits;
        for (size_t i = 0; i < c.adds.size(); ++i)
            waits.add(c.adds[i].now, c.adds[i].length, i, 0);
        EXPECT_EQ(drain(waits), c.expected) << c.what;
    }
}

TEST(TimedWaitsTest, KeepsTheOrderAsLengthsComeGoAndComeBack) {
    // Against a plain sort of (due, order) over many rounds of adds and pops, with lengths that
    // empty their queue and return.
    TimedWaits<int> waits;
    std::vector<std::pair<double, uint64_t>> pending;
    const double lengths[] = {0.1f, 0.02, 0.5, 0.02, 1.0 / 3, 0.1f, 0.7};
    uint64_t order = 0;
    double now = 0;
    for (int round = 0; round < 200; ++round) {
        const double length = lengths[round % 7] * (1 + round % 3);
        waits.add(now, length, order, 0);
        pending.push_back({now + length, order++});
        now += 1.0 / 60;
        std::sort(pending.begin(), pending.end());
        while (!pending.empty() && pending.front().first <= now) {
            ASSERT_FALSE(waits.empty());
            EXPECT_EQ(waits.front().due, pending.front().first);
            EXPECT_EQ(waits.front().order, pending.front().second) << "round " << round;
            waits.pop();
            pending.erase(pending.begin());
        }
    }
    std::vector<uint64_t> rest;
    for (const auto& p : pending)
        rest.push_back(p.second);
    EXPECT_EQ(drain(waits), rest);
}

}  // namespace
}  // namespace bl
