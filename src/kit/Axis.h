// Which components of a 3-vector a move, scale or rotation changes.
#pragma once

#include "platform/core/Vector3.h"

namespace CoroutineTemplate {

enum class Axis { X = 0, Y = 1, Z = 2, XY = 3, XZ = 4, YZ = 5, ALL = 6 };

// `value` in the components `axis` selects, `rest` in the others; any number
// outside the enumeration selects none.
inline Vector3 ApplyAxis(Axis axis, Vector3 value, Vector3 rest) {
    bool x = false, y = false, z = false;
    switch (axis) {
    case Axis::X:
        x = true;
        break;
    case Axis::Y:
        y = true;
        break;
    case Axis::Z:
        z = true;
        break;
    case Axis::XY:
        x = y = true;
        break;
    case Axis::XZ:
        x = z = true;
        break;
    case Axis::YZ:
        y = z = true;
        break;
    case Axis::ALL:
        x = y = z = true;
        break;
    }
    return {x ? value.x : rest.x, y ? value.y : rest.y, z ? value.z : rest.z};
}

} // namespace CoroutineTemplate
