/*
 * Builds each result by running one Mathf call per component, or by copying the vector with one
 * component swapped. Arguments come in by value, so the caller's vector is left as it was.
 */
#include "kit/VectorExtensions.h"

#include "platform/core/Mathf.h"

namespace Extensions {

Vector2 Abs(Vector2 v) {
    return {Mathf::Abs(v.x), Mathf::Abs(v.y)};
}

Vector3 Abs(Vector3 v) {
    return {Mathf::Abs(v.x), Mathf::Abs(v.y), Mathf::Abs(v.z)};
}

Vector2Int FloorToInt(Vector2 v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)};
}

Vector3Int FloorToInt(Vector3 v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
}

Vector2Int CeilToInt(Vector2 v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)};
}

Vector3Int CeilToInt(Vector3 v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
}

// Components round independently, and a half goes to the even neighbour: (2.5, 3.5) gives (2, 4).
Vector2Int RoundToInt(Vector2 v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)};
}

Vector3Int RoundToInt(Vector3 v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
}

Vector3 WithX(Vector3 v, float x) {
    return {x, v.y, v.z};
}

Vector3 WithY(Vector3 v, float y) {
    return {v.x, y, v.z};
}

Vector3 WithZ(Vector3 v, float z) {
    return {v.x, v.y, z};
}

} // namespace Extensions
