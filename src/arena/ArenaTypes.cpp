#include "GameTypes.h"

#include "platform/core/BehaviourType.h"

// The behaviours of enemies, platforms, travel, score, finish and boss.
void game_types::Arena() {
}
