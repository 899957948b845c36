#include "platform/EngineTypes.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/data/SceneFile.h"

// The data module has no behaviours of its own: it is the reader of scene files.
void engine_types::Data() {
    SceneManager::SetReader({&ReadSceneFile, &ReadSceneJson, &ReadTemplateFile});
}
