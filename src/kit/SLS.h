// Static access to the save system, for everyone who reads or changes values.
#pragma once

#include "kit/SaveLoadData.h"

class SLS {
public:
    SLS() = delete;
    // The tree of the registered save system; nullptr (with an information
    // line) when none is registered.
    static SaveLoadData* Data();
    // Writes the document at once, whatever the cool-down, and restarts the cool-down.
    static void Save();
};
