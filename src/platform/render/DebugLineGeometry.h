// Internal: the collected debug lines as thin camera-facing ribbons, for the
// renderer's sprite pass.
#pragma once

#include "platform/render/SpriteGeometry.h"

#include <vector>

class Camera;

// Each line about `pixels` wide on screen, whatever its distance.
void AddDebugLines(std::vector<SpriteVertex>& out, const Camera& camera, float pixels = 1.5f);
