// The kit's library of timed routines: waiting, repeating, interpolating,
// moving, scaling, rotating, recolouring and the internet check.
#pragma once

#include "kit/Axis.h"
#include "kit/CoroutineTemplateColor.h"
#include "kit/CoroutineTemplateInternet.h"
#include "kit/CoroutineTemplateLerp.h"
#include "kit/CoroutineTemplateSettings.h"
#include "kit/CoroutineTemplateTransform.h"
#include "kit/CoroutineTemplateWait.h"
