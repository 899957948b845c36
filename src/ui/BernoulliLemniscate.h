// The figure eight the drag hint's hand follows: a lemniscate of Bernoulli
// sampled at a fixed parameter step.
#pragma once

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <vector>

namespace Kestrel::UI {

class BernoulliLemniscate {
public:
    BernoulliLemniscate() = delete;

    static constexpr float maxRotateAngle = 6.21f; // end of the parameter range, just under 2π
    static constexpr float accuracy = 0.1f;        // parameter step

    // The figure's points around `center` (x and y only), with its foci
    // `distanceFromFocusToCenter` left and right of it: 63 points from the
    // right tip, up through the centre, round the left loop and back.
    static std::vector<Vector2> GeneratePoint(Vector3 center, float distanceFromFocusToCenter);
};

} // namespace Kestrel::UI
