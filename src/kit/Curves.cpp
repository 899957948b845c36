/*
 * Evaluates a key-framed curve by finding the two keys around a time and blending between them in
 * Segment.
 */
#include "kit/Curves.h"

#include <algorithm>

namespace {

float Segment(const CurveKey& a, const CurveKey& b, float time) {
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float s = (time - a.time) / span;
    float rise = b.value - a.value;
    // A segment whose tangents both follow its chord is a straight line.
    if (a.outTangent * span == rise && b.inTangent * span == rise) return a.value + rise * s;
    float s2 = s * s;
    float s3 = s2 * s;
    // Tangents are slopes per unit of time, hence the factor span below. At s = 0.5 the four
    // weights are 0.5, 0.125, 0.5 and -0.125.
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * a.outTangent * span + h01 * b.value + h11 * b.inTangent * span;
}

} // namespace

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The end checks above guarantee a key on both sides. Of several keys sharing a time, the last
    // becomes the left one, so the curve steps there.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    return Segment(*(next - 1), *next, time);
}
