#include "kit/PoolGenerator.h"

#include "kit/PoolManager.h"
#include "platform/core/Log.h"

#include <string>

void PoolGenerator::fields(FieldVisitor& v) {
    Behaviour::fields(v);
    v("pools", pools);
}

void PoolGenerator::OnCreate() {
    for (PoolData& entry : pools)
        if (entry.name.empty() && entry.prefab) entry.name = entry.prefab->object().name;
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
            Log::Warning("PoolGenerator: pool entry " + std::to_string(i) + " (\"" + entry.name +
                             "\") has no template; skipped",
                         this);
            continue;
        }
        manager->CreatePool(entry.prefab->object(), entry.count);
    }
}
