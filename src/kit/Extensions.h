// The kit's small helpers, called as Extensions::X(...): switching objects on
// and off, colours, text and time formatting, random picks and hierarchy chores.
// Vector and list helpers live in VectorExtensions.h and ListExtensions.h.
#pragma once

#include "kit/DrawLineExtensions.h"
#include "kit/ListExtensions.h"
#include "kit/RectExtensions.h"
#include "kit/TextureExtensions.h"
#include "kit/VectorExtensions.h"
#include "platform/core/Color.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

class Behaviour;
class SceneObject;

namespace Extensions {

// Activate / deactivate an object, or the object that carries a behaviour.
void SetActive(SceneObject& object);
void SetInactive(SceneObject& object);
void SetActive(Behaviour& behaviour);
void SetInactive(Behaviour& behaviour);

// The same red, green and blue with `alpha` as alpha; nothing is clamped.
Color WithAlpha(Color color, float alpha);

// Whole seconds from the clock's epoch to `dateTime`, truncated toward zero.
int64_t InSeconds(std::chrono::system_clock::time_point dateTime);
// "d:h:mm:ss" with a day or more, "h:mm:ss" with an hour or more, else "m:ss";
// the parts joined by `spliter`.
std::string FormatedDateTime(std::chrono::nanoseconds span, std::string_view spliter = ":");

// `sourceString` without the first occurrence of `removeString`.
std::string Remove(std::string_view sourceString, std::string_view removeString);
// Raises the first character and every character right after a space when it
// is a lower-case letter; the text is read as UTF-8 (Latin, Greek, Cyrillic, ...).
std::string UppercaseWords(std::string_view value);
// `format` with {0} the number and {1} the word form for it: `title1` for one,
// `title2` for two to four, `title5` for five and more (11 to 19 take `title5`).
std::string DeclOfNum(int number, std::string_view title1, std::string_view title2,
                      std::string_view title5, std::string_view format = "{0} {1}");

// Red, green and blue each uniform in [0, 1]; alpha 1.
Color RandomColor();
// True with the given probability (clamped to 0..1).
bool RandomBool(float probability = 0.5f);
// -1 with the given probability (clamped to 0..1), else +1.
int RandomSign(float probability = 0.5f);
// A uniform int in [min, max) other than `exclusion`; a plain draw when it lies outside.
// When `exclusion` is the only value of the range there is no answer and `max` comes back.
int RandomRangeWithout(int min, int max, int exclusion);

// Re-parents `object` under `parent` and puts it at the parent's origin, unrotated.
void SetToParent(SceneObject& object, SceneObject* parent);
// Destroys every child of `object` (at the end of the frame).
void DestroyAllChild(SceneObject& object);
// How many ancestors `object` has.
int GetParentsCount(const SceneObject& object);
// True when `layer`'s bit is set in `layerMask`; layers outside 0..31 are never in a mask.
bool Contains(int layerMask, int layer);

} // namespace Extensions
