#include "kit/PoolGenerator.h"

#include "kit/PoolManager.h"
#include "platform/core/Log.h"

#include <string>

void PoolGenerator::fields(FieldVisitor& v) {
    Behaviour::fields(v);
    v("pools", pools);
}

// The label always follows the template, as the editor would keep it: a name
// typed into the entry is replaced, and an entry without a template has none.
void PoolGenerator::OnCreate() {
    for (PoolData& entry : pools)
        entry.name = entry.prefab ? entry.prefab->object().name : std::string();
}

void PoolGenerator::OnStart() {
    CreatePools();
}

void PoolGenerator::CreatePools() {
    PoolManager* manager = PoolManager::Instance();
    if (!manager) return;
    for (size_t i = 0; i < pools.size(); ++i) {
        const PoolData& entry = pools[i];
        if (!entry.prefab) {
            Log::Warning("PoolGenerator: pool entry " + std::to_string(i) +
                             " has no template; skipped",
                         this);
            continue;
        }
        manager->CreatePool(entry.prefab->object(), entry.count);
    }
}
