/*
 * Checks AnimationCurve::evaluate against hand-worked values: eased between keys, held at the end
 * values outside them, and the same whatever order the keys come in.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationCurve.h"

namespace bl {
namespace {

TEST(AnimationCurve, EasesBetweenFlatKeysAndHoldsItsEnds) {
    const AnimationCurve curve{{{0, 0.8f}, {0.5f, 1.0f}, {1.0f, 1.2f}}};
    // At 0.125 the curve is a quarter of the way from key 0 to key 0.5, and the easing 3t² - 2t³
    // gives 0.1875 - 0.03125 = 0.15625 of the 0.2 rise.
    struct Case {
        float at;
        float value;
    } cases[] = {
        {-3, 0.8f},    {0, 0.8f},    {0.125f, 0.8f + 0.2f * 0.15625f},
        {0.25f, 0.9f}, {0.5f, 1.0f}, {0.75f, 1.1f},
        {1.0f, 1.2f},  {7, 1.2f},
    };
    for (auto c : cases)
        EXPECT_NEAR(curve.evaluate(c.at), c.value, 1e-6) << c.at;
}

TEST(AnimationCurve, KeysInAnyOrderGiveTheSameCurve) {
    const AnimationCurve sorted{{{0, 0.8f}, {0.5f, 1.0f}, {1.0f, 1.2f}}};
    const AnimationCurve shuffled{{{1.0f, 1.2f}, {0, 0.8f}, {0.5f, 1.0f}}};
    for (float at : {-1.0f, 0.0f, 0.2f, 0.5f, 0.9f, 1.0f, 2.0f}) {
        EXPECT_FLOAT_EQ(shuffled.evaluate(at), sorted.evaluate(at)) << at;
    }
}

TEST(AnimationCurve, NoKeysIsZeroAndOneKeyIsFlat) {
    EXPECT_EQ(AnimationCurve{}.evaluate(0.5f), 0);
    const AnimationCurve one{{{0.3f, 2}}};
    EXPECT_EQ(one.evaluate(-1), 2);
    EXPECT_EQ(one.evaluate(5), 2);
}

}  // namespace
}  // namespace bl
