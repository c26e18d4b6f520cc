#pragma once

#include <vector>

#include "platform/core/Reflection.h"

namespace bl {

// One key of a curve: the value the curve passes through at that time.
struct CurveKey {
    static constexpr const char* recordName = "CurveKey";
    float time = 0;
    float value = 0;

    static void describe(Table<CurveKey>& t) {
        t.field("time", &CurveKey::time).field("value", &CurveKey::value);
    }
};

// A smooth curve through its keys, flat at every key: between two neighbouring keys it eases
// out of the first and into the second (3u² − 2u³). Before the first key it holds the first
// value and after the last the last value. The keys may be listed in any order; a curve
// without keys is 0 everywhere.
struct AnimationCurve {
    static constexpr const char* recordName = "AnimationCurve";
    std::vector<CurveKey> keys;

    float evaluate(float time) const;

    static void describe(Table<AnimationCurve>& t) { t.field("keys", &AnimationCurve::keys); }
};

}  // namespace bl
