// The UI toolkit: canvases, rectangles, images and sprites, text, buttons,
// canvas groups, a text field, an on-screen joystick and the event system.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiSprites.h"
#include "platform/ui/UiTweens.h"
