#include "archery/DestroyBoosterParticles.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"

namespace {

// Frame times summed in floats drift by a few ulps; this much counts as played.
constexpr float kDrift = 1e-4f;

} // namespace

void DestroyBoosterParticles::OnStart() {
    if (ParticleSystem* particles = object().GetBehaviourInChildren<ParticleSystem>(true))
        timer = particles->main().duration;
    else
        Log::Warning("DestroyBoosterParticles on '" + object().name +
                         "': no particle effect; the burst is removed at once",
                     this);
    object().SetLocalScale(Vector3::one());
}

void DestroyBoosterParticles::OnUpdate() {
    timer -= Time::deltaTime();
    if (timer <= kDrift) Destroy(object());
}
