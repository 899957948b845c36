#include "GameTypes.h"

#include "platform/core/BehaviourType.h"

// The behaviours of screens, HUD widgets, settings and tutorials.
void game_types::Ui() {
}
