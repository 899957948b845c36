#include "ui/BernoulliLemniscate.h"
#include "platform/core/PortableMath.h"

#include <cmath>

namespace Kestrel::UI {

std::vector<Vector2> BernoulliLemniscate::GeneratePoint(Vector3 center,
                                                        float distanceFromFocusToCenter) {
    // The tips lie √2 times as far from the centre as the foci.
    const float a = distanceFromFocusToCenter * 1.4142135f;
    std::vector<Vector2> points;
    // The parameter is stepped in single precision, so the count is exactly
    // what a float loop gives: 0, 0.1, ... about 6.2.
    for (float t = 0; t < maxRotateAngle; t += accuracy) {
        const float sin = PortableMath::Sin(t);
        const float cos = PortableMath::Cos(t);
        const float d = 1 + sin * sin;
        points.emplace_back(center.x + a * cos / d, center.y + a * sin * cos / d);
    }
    return points;
}

} // namespace Kestrel::UI
