/*
 * Registers the engine's behaviour types by running each module's list in turn.
 */
#include "platform/EngineTypes.h"

void RegisterEngineTypes() {
    engine_types::Data();
    engine_types::Physics();
    engine_types::Anim();
    engine_types::Particles();
    engine_types::Render();
    engine_types::Vcam();
    engine_types::Ui();
}
