/*
 * Draws a debug line and thickens it by offsetting copies in screen space, so the width is
 * measured in pixels whatever the depth.
 */
#include "kit/DrawLineExtensions.h"

#include "platform/core/Log.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Render.h"

#include <cmath>

namespace Extensions {

void DrawLine(Vector3 from, Vector3 to, float width) {
    const int n = int(std::ceil(width));
    if (n <= 0) return;
    if (n == 1) {
        DebugLines::Draw(from, to);
        return;
    }
    const Camera* camera = Camera::current();
    if (!camera) {
        Log::Error("Camera.current is null");
        return;
    }
    const Vector3 a = camera->WorldToScreenPoint(from), b = camera->WorldToScreenPoint(to);
    // Across the line on the screen; the depth of each end is kept.
    const Vector3 along = Vector3(b.x - a.x, b.y - a.y, 0).normalized();
    // The cross product with the forward axis gives the perpendicular within the screen plane.
    const Vector3 across = Vector3::Cross(along, Vector3::forward());
    for (int i = 0; i < n; ++i) {
        // n is at least 2 here, so the divisor is never zero. For width 3, t is -0.5, 0 and 0.5,
        // and the shifts are -1.485, 0 and 1.485 pixels.
        const float t = float(i) / float(n - 1) - 0.5f;
        const Vector3 shift = across * (0.99f * width * t);
        DebugLines::Draw(camera->ScreenToWorldPoint(a + shift),
                         camera->ScreenToWorldPoint(b + shift));
    }
}

} // namespace Extensions
