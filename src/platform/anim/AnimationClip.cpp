/*
 * Samples key-framed curves at a clip-local time and finds the events that a stretch of play
 * passes. Both samplers go through Locate, which turns a time into a key segment and a blend
 * factor. LocalTime folds play time into one pass of the clip, while CollectEvents works on
 * unfolded time, so a step that spans several loops sees each of them.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The key segment around t and the interpolation factor within it; -1 / 1 past the ends.
struct Segment {
    size_t i = 0;
    float u = 0;
};

Segment Locate(const std::vector<float>& times, CurveInterpolation interpolation, float t) {
    if (times.size() < 2 || t <= times.front()) return {0, 0};
    if (t >= times.back()) return {times.size() - 2, 1};
    // The first key later than t; the two checks above keep it between 1 and the last index. With
    // keys at 0, 0.5 and 1, t = 0.125 gives lo 0, hi 1 and u 0.25, which Smooth eases to 0.15625.
    size_t hi =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    size_t lo = hi - 1;
    float span = times[hi] - times[lo];
    float u = span > 0 ? (t - times[lo]) / span : 1;
    if (interpolation == CurveInterpolation::Smooth) u = u * u * (3 - 2 * u);
    return {lo, u};
}

// At most this many passes of one event per step, so a huge step cannot stall a frame.
constexpr int kMaxPassesPerStep = 256;

} // namespace

Vector3 ClipCurve::SampleVector(float t) const {
    // A lone key has no neighbour at s.i + 1 to blend with.
    if (vectors.size() == 1) return vectors[0];
    Segment s = Locate(times, interpolation, t);
    return Vector3::LerpUnclamped(vectors[s.i], vectors[s.i + 1], s.u);
}

Quaternion ClipCurve::SampleRotation(float t) const {
    if (rotations.size() == 1) return rotations[0];
    Segment s = Locate(times, interpolation, t);
    return Quaternion::Slerp(rotations[s.i], rotations[s.i + 1], s.u);
}

float AnimationClip::LocalTime(double t) const {
    if (length <= 0) return 0;
    if (!loop) return static_cast<float>(std::clamp(t, 0.0, static_cast<double>(length)));
    // The floor wraps negative times too: with length 2, 5 becomes 1 and -0.5 becomes 1.5. The
    // clamp below absorbs rounding error.
    double wrapped = t - std::floor(t / length) * length;
    return static_cast<float>(std::clamp(wrapped, 0.0, static_cast<double>(length)));
}

void AnimationClip::CollectEvents(double from, double to, bool includeFrom,
                                  std::vector<const ClipEvent*>& out) const {
    if (events.empty()) return;
    bool forward = to >= from;
    double lo = forward ? from : to;
    double hi = forward ? to : from;
    if (!loop) {
        // Once play is past the end, both bounds clamp to the length and the range is empty, so a
        // finished clip does not fire its last event again.
        lo = std::clamp(lo, 0.0, static_cast<double>(length));
        hi = std::clamp(hi, 0.0, static_cast<double>(length));
    }
    // A pass counts when its time lies in (from, to] going forward, [to, from) going back.
    auto inside = [&](double x) {
        if (forward) return (x > lo || (includeFrom && x == lo)) && x <= hi;
        return x >= lo && x < hi;
    };
    std::vector<std::pair<double, const ClipEvent*>> passes;
    for (const ClipEvent& e : events) {
        if (!loop || length <= 0) {
            if (inside(e.time)) passes.emplace_back(e.time, &e);
            continue;
        }
        // The first pass at or after lo. With length 1, an event at 0.5 and play from 2.4 to 3.6,
        // k starts at 2 and gives passes at 2.5 and 3.5.
        double k = std::ceil((lo - e.time) / length);
        for (int n = 0; n < kMaxPassesPerStep; ++n, ++k) {
            double x = e.time + k * length;
            if (x > hi) break;
            if (inside(x)) passes.emplace_back(x, &e);
        }
    }
    // Passes were gathered event by event, so loops are still interleaved here; the stable sort
    // keeps clip order for events at the same time.
    std::stable_sort(passes.begin(), passes.end(), [forward](const auto& a, const auto& b) {
        return forward ? a.first < b.first : a.first > b.first;
    });
    for (auto& [x, e] : passes)
        out.push_back(e);
}
