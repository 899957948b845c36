/*
 * Forwards to the registered SaveLoadSystem; without one, Data gives nullptr and Save does
 * nothing.
 */
#include "kit/SLS.h"

#include "kit/SaveLoadSystem.h"

SaveLoadData* SLS::Data() {
    SaveLoadSystem* system = SaveLoadSystem::Instance();
    return system ? system->Data() : nullptr;
}

void SLS::Save() {
    if (SaveLoadSystem* system = SaveLoadSystem::Instance()) system->SaveData();
}
