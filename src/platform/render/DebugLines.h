// Debug lines: drawn from anywhere with DebugLines::Draw, collected, and drawn
// by the renderer on top of the 3D scene (depth-tested, a pixel or two wide).
// A line with no duration lives for the frame it was drawn in; a longer one
// for that many seconds of game time. Headless runs collect them just the same.
// Each world keeps its own; with no world a line is dropped.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

#include <cstdint>
#include <vector>

struct DebugLine {
    Vector3 from, to;
    Color color;
    float duration = 0; // seconds; 0: this frame only
    int64_t frame = 0;  // frame it was drawn in
    double time = 0;    // game time it was drawn at
};

class DebugLines {
public:
    static void Draw(Vector3 from, Vector3 to, Color color = Color::white(), float duration = 0);
    // The lines alive in the current world's frame, oldest first.
    static const std::vector<DebugLine>& Lines();
    static void Clear();
};
