// Component-wise helpers for 2- and 3-vectors, and the integer vectors they give.
#pragma once

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

struct Vector2Int {
    int x = 0;
    int y = 0;
    bool operator==(const Vector2Int&) const = default;
};

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;
    bool operator==(const Vector3Int&) const = default;
};

namespace Extensions {

// Absolute value of every component.
Vector2 Abs(Vector2 v);
Vector3 Abs(Vector3 v);
// Every component taken down, up or to the nearest whole number (halves to even),
// saturated to the int range.
Vector2Int FloorToInt(Vector2 v);
Vector3Int FloorToInt(Vector3 v);
Vector2Int CeilToInt(Vector2 v);
Vector3Int CeilToInt(Vector3 v);
Vector2Int RoundToInt(Vector2 v);
Vector3Int RoundToInt(Vector3 v);
// `v` with one component replaced.
Vector3 WithX(Vector3 v, float x);
Vector3 WithY(Vector3 v, float y);
Vector3 WithZ(Vector3 v, float z);

} // namespace Extensions
