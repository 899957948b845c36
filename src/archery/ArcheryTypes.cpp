#include "GameTypes.h"

#include "platform/core/BehaviourType.h"

// The behaviours of the bow, arrows, gates and boosters.
void game_types::Archery() {
}
