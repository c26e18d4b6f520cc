/*
 * Compares a ring queue with a std::deque given the same pushes and pops, then checks where sorted
 * insertion puts values once the head has left the start of the ring. Both tests finish by
 * draining the queue and comparing the whole order.
 */
#include "platform/core/RingQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace bl {
namespace {

std::vector<int> drain(RingQueue<int>& queue) {
    std::vector<int> out;
    while (!queue.empty()) {
        out.push_back(queue.front());
        queue.pop_front();
    }
    return out;
}

TEST(RingQueueTest, KeepsFirstInFirstOutAcrossWrapsAndGrowth) {
    // Pops trail the pushes, so the ring wraps round before it grows, and grows while wrapped.
    RingQueue<int> queue;
    std::deque<int> model;
    int next = 0;
    for (int round = 0; round < 300; ++round) {
        // Twenty rounds push 60 values and pop at most 30, so the queue keeps getting longer while
        // its head moves on.
        for (int i = 0; i < 1 + round % 5; ++i) {
            queue.push_back(next);
            model.push_back(next++);
        }
        for (int i = 0; i < round % 4 && !model.empty(); ++i) {
            ASSERT_EQ(queue.front(), model.front()) << "round " << round;
            queue.pop_front();
            model.pop_front();
        }
        ASSERT_EQ(queue.size(), model.size());
        if (!model.empty()) {
            ASSERT_EQ(queue.back(), model.back());
        }
    }
    EXPECT_EQ(drain(queue), std::vector<int>(model.begin(), model.end()));
}

TEST(RingQueueTest, SortedInsertGoesAfterEqualsAndWorksWhileWrapped) {
    RingQueue<int> queue;
    for (int i = 0; i < 12; ++i)
        queue.push_back(0);
    for (int i = 0; i < 12; ++i)
        queue.pop_front();  // the head now sits mid-ring
    for (int v : {10, 20, 20, 30, 40, 50})
        queue.push_back(v);
    // Compares tens only, so 25 ranks with the 20s and goes in behind 10, 20, 20, at index 3.
    const auto before = [](int a, int b) { return a / 10 < b / 10; };
    EXPECT_EQ(queue.insertSorted(25, before), 3u) << "after both 20s, which count as equal";
    EXPECT_EQ(queue.insertSorted(5, before), 0u);
    EXPECT_EQ(queue.insertSorted(60, before), 8u);
    EXPECT_EQ(drain(queue), (std::vector<int>{5, 10, 20, 20, 25, 30, 40, 50, 60}));
}

}  // namespace
}  // namespace bl
