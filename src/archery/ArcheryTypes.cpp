/*
 * Enters the archery behaviours into the BehaviourTypes registry, each class paired with a text
 * name. This happens in a call, not at load time, so game_types::Archery must run before these
 * names are looked up.
 */
#include "GameTypes.h"

#include "archery/Arrow.h"
#include "archery/ArrowHolder.h"
#include "archery/ArrowManager.h"
#include "archery/BoosterCollisionDetection.h"
#include "archery/BoosterManager.h"
#include "archery/BoosterMove.h"
#include "archery/BoosterParticles.h"
#include "archery/Bow.h"
#include "archery/BowLook.h"
#include "archery/DestroyBoosterParticles.h"
#include "archery/GatePop.h"
#include "archery/LookCatalog.h"
#include "archery/MultiplyArrow.h"
#include "archery/SplitGate.h"
#include "archery/TrajectoryRenderer.h"
#include "platform/core/BehaviourType.h"

// The behaviours of the bow, arrows, gates and boosters.
void game_types::Archery() {
    // The text is separate from the C++ name: renaming a class leaves its registered name
    // unchanged until the literal is edited too.
    BehaviourTypes::Register<Bow>("Bow");
    BehaviourTypes::Register<BowLook>("BowLook");
    BehaviourTypes::Register<LookCatalog>("LookCatalog");
    BehaviourTypes::Register<ArrowManager>("ArrowManager");
    BehaviourTypes::Register<ArrowHolder>("ArrowHolder");
    BehaviourTypes::Register<Arrow>("Arrow");
    BehaviourTypes::Register<TrajectoryRenderer>("TrajectoryRenderer");
    // ArrowGate has no entry, being abstract: Effect and Label are pure virtual, so no object can
    // be of that class alone.
    BehaviourTypes::Register<MultiplyArrow>("MultiplyArrow");
    BehaviourTypes::Register<SplitGate>("SplitGate");
    BehaviourTypes::Register<BoosterManager>("BoosterManager");
    BehaviourTypes::Register<BoosterMove>("BoosterMove");
    BehaviourTypes::Register<BoosterParticles>("BoosterParticles");
    BehaviourTypes::Register<DestroyBoosterParticles>("DestroyBoosterParticles");
    BehaviourTypes::Register<BoosterCollisionDetection>("BoosterCollisionDetection");
    BehaviourTypes::Register<GatePop>("GatePop");
}
