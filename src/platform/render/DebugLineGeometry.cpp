/*
 * Appends a two-point ribbon to the caller's vertices for each live debug line. The width is
 * worked out in world units at both ends, so that perspective shrinks it back to the wanted number
 * of pixels.
 */
#include "platform/render/DebugLineGeometry.h"

#include "platform/core/SceneObject.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Render.h"

#include <algorithm>
#include <cmath>

void AddDebugLines(std::vector<SpriteVertex>& out, const Camera& camera, float pixels) {
    const std::vector<DebugLine>& lines = DebugLines::Lines();
    if (lines.empty()) return;
    const SceneObject& eye = camera.object();
    const Viewer viewer{eye.position(), eye.forward(), camera.orthographic};
    // World size of one pixel at a depth in front of the camera.
    const float perDepth =
        2 * std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad) / float(camera.pixelHeight());
    // With an orthographic size of 5 and 1000 pixels of height, a pixel is 0.01 units, so 1.5
    // pixels make 0.015.
    const float ortho = 2 * camera.orthographicSize / float(camera.pixelHeight());
    auto widthAt = [&](Vector3 p) {
        if (camera.orthographic) return ortho * pixels;
        // The near plane is the least depth, so an end behind the camera still gets a positive
        // width.
        const float depth =
            std::max(camera.nearClipPlane, Vector3::Dot(p - eye.position(), eye.forward()));
        return perDepth * depth * pixels;
    };
    std::vector<Vector3> points(2);
    std::vector<float> widths(2);
    std::vector<Color> colors(2);
    for (const DebugLine& l : lines) {
        points = {l.from, l.to};
        widths = {widthAt(l.from), widthAt(l.to)};
        colors = {l.color, l.color};
        AddRibbon(out, points, widths, colors, viewer);
    }
}
