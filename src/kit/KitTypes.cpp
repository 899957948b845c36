/*
 * Registers the kit's behaviour types with BehaviourTypes, each under a string equal to its class
 * name.
 */
#include "GameTypes.h"

#include "kit/AutoDestroy.h"
#include "kit/NeaonActivator.h"
#include "kit/ObjectRotateControl.h"
#include "kit/PoolGenerator.h"
#include "kit/PoolManager.h"
#include "kit/PoolObject.h"
#include "kit/SaveLoadSystem.h"
#include "kit/Spliter.h"
#include "platform/core/BehaviourType.h"

// The string is separate from the template argument, so renaming a class leaves its registered
// name as it was. A new behaviour needs both its include and a line here.
void game_types::Kit() {
    BehaviourTypes::Register<PoolManager>("PoolManager");
    BehaviourTypes::Register<PoolObject>("PoolObject");
    BehaviourTypes::Register<PoolGenerator>("PoolGenerator");
    BehaviourTypes::Register<AutoDestroy>("AutoDestroy");
    BehaviourTypes::Register<NeaonActivator>("NeaonActivator");
    BehaviourTypes::Register<ObjectRotateControl>("ObjectRotateControl");
    BehaviourTypes::Register<Spliter>("Spliter");
    BehaviourTypes::Register<SaveLoadSystem>("SaveLoadSystem");
}
