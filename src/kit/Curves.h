// Key-framed curves: designer-set maps from a time to a value, evaluated as
// cubic Hermite segments between keys. Outside its keys a curve holds the
// value of the nearest end key.
#pragma once

#include "platform/core/Fields.h"

#include <vector>

// One key: its time, its value and the slopes arriving at and leaving it.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    void fields(FieldVisitor& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
};

struct Curve {
    // Keys in increasing time order.
    std::vector<CurveKey> keys;

    // The value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    void fields(FieldVisitor& v) { v("keys", keys); }
};
