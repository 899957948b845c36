// One pool to make: which template and how many copies (set by the level designer).
#pragma once

#include "kit/PoolObject.h"
#include "platform/core/Fields.h"

#include <string>

struct PoolData {
    std::string name; // label; filled from the template's name when left empty
    Ref<PoolObject> prefab;
    int count = 0;

    void fields(FieldVisitor& v) {
        v("name", name);
        v("prefab", prefab);
        v("count", count);
    }
};
