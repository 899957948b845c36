/*
 * Gathers the gates under three holders on the first frame, then on request swaps them for bursts.
 * The lists are filled once, so gates added under a holder later are not removed by
 * DestroyBoosters.
 */
#include "archery/BoosterManager.h"

#include "platform/core/World.h"

namespace {

void CollectChildren(Ref<SceneObject>& holder, SceneObject& self, const char* name,
                     std::vector<Ref<SceneObject>>& list) {
    // A holder set in the level wins; the search by name is for an unset one, and its result is
    // stored in the field. If neither gives a holder, the list stays empty.
    if (!holder) holder = self.Find(name);
    if (SceneObject* h = holder.get())
        for (int i = 0; i < h->childCount(); ++i)
            list.emplace_back(h->GetChild(i));
}

} // namespace

void BoosterManager::fields(FieldVisitor& v) {
    v("multipliersHolder", multipliersHolder);
    v("fireBoostersHolder", fireBoostersHolder);
    v("iceBoostersHolder", iceBoostersHolder);
    v("particlesPref", particlesPref);
    v("fireParticlesPref", fireParticlesPref);
    v("iceParticlesPref", iceParticlesPref);
}

void BoosterManager::OnStart() {
    CollectChildren(multipliersHolder, object(), "Multipliers", multipliers);
    CollectChildren(fireBoostersHolder, object(), "Fire", fireBoosters);
    CollectChildren(iceBoostersHolder, object(), "Ice", iceBoosters);
}

void BoosterManager::DestroyBoosters() {
    auto remove = [this](const std::vector<Ref<SceneObject>>& gates, const Ref<SceneObject>& pref) {
        for (const Ref<SceneObject>& each : gates) {
            SceneObject* gate = each.get();
            if (!gate) continue;
            // The gate's first child marks where its burst goes.
            SceneObject* mark = gate->childCount() > 0 ? gate->GetChild(0) : gate;
            // Without a burst template the gate still goes, just with no effect.
            if (const SceneObject* burst = pref.get()) {
                SceneObject* copy = Instantiate(*burst, mark->position(), Quaternion::identity());
                // Placed under the manager and not the gate, because the gate is deactivated next
                // and would take a child burst with it.
                copy->SetParent(&object(), true);
            }
            gate->SetActive(false);
        }
    };
    remove(multipliers, particlesPref);
    remove(fireBoosters, fireParticlesPref);
    remove(iceBoosters, iceParticlesPref);
}
