/*
 * Registers all game behaviour types by calling each folder's list in turn.
 */
#include "GameTypes.h"

void RegisterGameTypes() {
    game_types::Kit();
    game_types::Flow();
    game_types::Camera();
    game_types::Archery();
    game_types::Arena();
    game_types::Ui();
}
