/*
 * Registers the UI behaviour classes with BehaviourTypes, each under a string spelled like the
 * class itself; renaming a class leaves its registered name as it was.
 */
#include "platform/EngineTypes.h"
#include "platform/ui/Ui.h"

void engine_types::Ui() {
    BehaviourTypes::Register<Canvas>("Canvas");
    BehaviourTypes::Register<SafeArea>("SafeArea");
    BehaviourTypes::Register<CanvasGroup>("CanvasGroup");
    BehaviourTypes::Register<RectTransform>("RectTransform");
    BehaviourTypes::Register<Image>("Image");
    BehaviourTypes::Register<Text>("Text");
    BehaviourTypes::Register<Button>("Button");
    BehaviourTypes::Register<InputField>("InputField");
    BehaviourTypes::Register<FloatingJoystick>("FloatingJoystick");
}
