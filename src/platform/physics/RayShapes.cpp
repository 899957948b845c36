/*
 * Tests segments and points against boxes, spheres and capsules by direct formulas. RayEnter and
 * PointInside go through a compound's children by calling themselves, and bring the query into the
 * shape's own space before solving. A pose only turns and shifts, so a fraction found there holds
 * in the world as well, and just the normal has to be turned back. Shapes of other kinds are never
 * hit and contain nothing.
 */
#include "platform/physics/RayShapes.h"

#include <algorithm>
#include <cmath>

namespace {

// Each solves, in the shape's own space, where the segment a + t·d (t in 0..1)
// first enters it from outside.

bool EnterBox(const btVector3& half, const btVector3& a, const btVector3& d, btScalar& t,
              btVector3& n) {
    // Narrows the range of t in which the segment lies between the box's faces, one axis at a
    // time. With half extent 1, a start at -3 and d of 4, the x axis gives 0.5 to 1.
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to these faces, so dividing is no use: the segment is between them all along or
        // misses the box.
        if (std::fabs(d[i]) < SIMD_EPSILON) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        btScalar near = (-half[i] - a[i]) / d[i], far = (half[i] - a[i]) / d[i];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
        }
        exit = std::min(exit, far);
        // One axis is left before another is entered, so the segment passes by the box.
        if (enter > exit) return false;
    }
    // No entering face, or one behind the start: the segment starts inside.
    if (axis < 0 || enter < 0 || enter > 1) return false;
    t = enter;
    n.setZero();
    // The normal points against the direction of travel: moving towards +x enters through the -x
    // face.
    n[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

bool EnterSphere(btScalar r, const btVector3& a, const btVector3& d, btScalar& t, btVector3& n) {
    // Coefficients of A*t*t + 2*B*t + C = 0, whose halved middle term removes the usual factor 4.
    // For r = 1, a = (-3, 0, 0) and d = (4, 0, 0) they are 16, -12 and 8, disc is 16 and hit is
    // (12 - 4) / 16 = 0.5.
    const btScalar A = d.length2(), B = a.dot(d), C = a.length2() - r * r;
    // A negative C means the start is inside, and a zero A that the segment has no length.
    if (C < 0 || A <= 0 || r <= 0) return false;
    const btScalar disc = B * B - A * C;
    if (disc < 0) return false;
    const btScalar hit = (-B - std::sqrt(disc)) / A;
    // A negative root means the sphere lies behind the start; above 1 it is beyond the end.
    if (hit < 0 || hit > 1) return false;
    t = hit;
    n = (a + d * hit) / r;
    return true;
}

bool EnterCapsule(const btCapsuleShape& capsule, const btVector3& a, const btVector3& d,
                  btScalar& t, btVector3& n) {
    const int k = capsule.getUpAxis();
    const btScalar r = capsule.getRadius(), h = capsule.getHalfHeight();
    btVector3 onAxis(0, 0, 0);
    // The point of the capsule's inner line nearest to the start; closer to it than r is inside.
    onAxis[k] = std::clamp(a[k], -h, h);
    if ((a - onAxis).length2() < r * r) return false;
    bool found = false;
    // The side: the infinite cylinder's entry, kept where it lies between the caps.
    btVector3 ar = a, dr = d;
    ar[k] = 0;
    dr[k] = 0;
    const btScalar A = dr.length2(), B = ar.dot(dr), C = ar.length2() - r * r;
    // A segment along the axis, or one starting within the endless cylinder, can enter only
    // through the round ends.
    if (A > SIMD_EPSILON && C >= 0 && B * B - A * C >= 0) {
        const btScalar hit = (-B - std::sqrt(B * B - A * C)) / A;
        if (hit >= 0 && hit <= 1 && std::fabs(a[k] + d[k] * hit) <= h) {
            t = hit;
            n = (ar + dr * hit) / r;
            found = true;
        }
    }
    // The two round ends.
    for (btScalar end : {-h, h}) {
        btVector3 c(0, 0, 0);
        c[k] = end;
        btScalar hit;
        btVector3 normal;
        if (EnterSphere(r, a - c, d, hit, normal) && (!found || hit < t)) {
            t = hit;
            n = normal;
            found = true;
        }
    }
    return found;
}

} // namespace

// Both fraction and normal are written only on a hit. In a compound the smallest fraction among
// the children wins.
bool RayEnter(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
              const btVector3& to, btScalar& fraction, btVector3& normal) {
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        bool found = false;
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            btScalar f;
            btVector3 n;
            if (RayEnter(*compound.getChildShape(i), pose * compound.getChildTransform(i), from, to,
                         f, n) &&
                (!found || f < fraction)) {
                fraction = f;
                normal = n;
                found = true;
            }
        }
        return found;
    }
    // Subtracting the two local points cancels the shift, so d is the segment merely turned.
    const btVector3 a = pose.invXform(from), d = pose.invXform(to) - a;
    btVector3 n;
    bool hit = false;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        // The extents with margin are the box's full outer size.
        hit = EnterBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), a, d,
                       fraction, n);
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        hit = EnterSphere(static_cast<const btSphereShape&>(shape).getRadius(), a, d, fraction, n);
        break;
    case CAPSULE_SHAPE_PROXYTYPE:
        hit = EnterCapsule(static_cast<const btCapsuleShape&>(shape), a, d, fraction, n);
        break;
    default:
        break;
    }
    if (hit) normal = pose.getBasis() * n;
    return hit;
}

// A point exactly on the surface counts as inside.
bool PointInside(const btCollisionShape& shape, const btTransform& pose, const btVector3& point) {
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            if (PointInside(*compound.getChildShape(i), pose * compound.getChildTransform(i),
                            point))
                return true;
        return false;
    }
    const btVector3 a = pose.invXform(point);
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        return std::fabs(a.x()) <= half.x() && std::fabs(a.y()) <= half.y() &&
               std::fabs(a.z()) <= half.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
        return a.length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const int k = capsule.getUpAxis();
        const btScalar r = capsule.getRadius(), h = capsule.getHalfHeight();
        btVector3 onAxis(0, 0, 0);
        // With h = 1 and r = 0.5, a point 1.4 up the axis is clamped to 1, lies 0.4 away and is
        // inside.
        onAxis[k] = std::clamp(a[k], -h, h);
        return (a - onAxis).length2() <= r * r;
    }
    default:
        return false;
    }
}
