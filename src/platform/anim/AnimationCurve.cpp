#include "platform/anim/AnimationCurve.h"

namespace bl {

float AnimationCurve::evaluate(float time) const {
    // The nearest key at or before the time and the nearest one after it, found in one pass so
    // that keys out of order still give the same curve.
    const CurveKey* before = nullptr;
    const CurveKey* after = nullptr;
    const CurveKey* first = nullptr;
    for (const CurveKey& k : keys) {
        if (!first || k.time < first->time) first = &k;
        if (k.time <= time) {
            if (!before || k.time >= before->time) before = &k;
        } else if (!after || k.time < after->time) {
            after = &k;
        }
    }
    if (!first) return 0;
    if (!before) return first->value;
    if (!after) return before->value;
    const float u = (time - before->time) / (after->time - before->time);
    return before->value + (after->value - before->value) * (u * u * (3 - 2 * u));
}

}  // namespace bl
