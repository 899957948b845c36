// Copies designer-set field values from one behaviour to another of the same
// class, pointing references through `remap` (original object -> its copy).
#pragma once

#include "platform/core/Fields.h"

#include <unordered_map>

class Behaviour;

using ObjectRemap = std::unordered_map<const Object*, Object*>;

void CopyFields(Behaviour& from, Behaviour& to, const ObjectRemap& remap);
void CopyField(const FieldRef& from, const FieldRef& to, const ObjectRemap& remap);
