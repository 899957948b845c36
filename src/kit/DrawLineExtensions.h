// Extensions::DrawLine: a debug line, optionally several pixels thick.
#pragma once

#include "platform/core/Vector3.h"

namespace Extensions {

// A debug line from `from` to `to` made of n = ceil(width) parallel lines
// (none for n <= 0, one plain line for n = 1). Thicker lines are spread across
// `width` screen pixels of the camera being rendered; without one the error
// "Camera.current is null" is logged and nothing is drawn.
void DrawLine(Vector3 from, Vector3 to, float width = 0);

} // namespace Extensions
