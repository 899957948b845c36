/*
 * Holds small helpers for scene objects, text, random picks and layer masks. The Behaviour
 * overloads forward to the object overloads, RandomSign builds on RandomBool, and UppercaseWords
 * leaves the decoding of each raised character to LetterCase. The text helpers return new strings
 * and leave their input untouched, while SetToParent and DestroyAllChild change the hierarchy they
 * are given.
 */
#include "kit/Extensions.h"

#include "kit/LetterCase.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <cstdlib>

namespace Extensions {

void SetActive(SceneObject& object) {
    object.SetActive(true);
}

void SetInactive(SceneObject& object) {
    object.SetActive(false);
}

void SetActive(Behaviour& behaviour) {
    SetActive(behaviour.object());
}

void SetInactive(Behaviour& behaviour) {
    SetInactive(behaviour.object());
}

Color WithAlpha(Color color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

int64_t InSeconds(std::chrono::system_clock::time_point dateTime) {
    return std::chrono::duration_cast<std::chrono::seconds>(dateTime.time_since_epoch()).count();
}

namespace {

std::string TwoDigits(int64_t value) {
    std::string s = std::to_string(std::llabs(value));
    if (s.size() < 2) s.insert(0, 1, '0');
    return value < 0 ? "-" + s : s;
}

} // namespace

// 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds, giving "1:2:03:04" with the
// default separator. Hours stay unpadded even after days; minutes are padded only when something
// precedes them.
std::string FormatedDateTime(std::chrono::nanoseconds span, std::string_view spliter) {
    int64_t total = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    int64_t days = total / 86400;
    int64_t hours = total / 3600 % 24;
    int64_t minutes = total / 60 % 60;
    int64_t seconds = total % 60;
    std::string sep(spliter);
    std::string tail = TwoDigits(minutes) + sep + TwoDigits(seconds);
    if (days > 0) return std::to_string(days) + sep + std::to_string(hours) + sep + tail;
    if (hours > 0) return std::to_string(hours) + sep + tail;
    return std::to_string(minutes) + sep + TwoDigits(seconds);
}

std::string Remove(std::string_view sourceString, std::string_view removeString) {
    std::string out(sourceString);
    // An empty removeString is found at 0 and erases nothing.
    if (size_t at = out.find(removeString); at != std::string::npos)
        out.erase(at, removeString.size());
    return out;
}

std::string UppercaseWords(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    // A byte of a multi-byte UTF-8 character is never a space, so looking at
    // the byte before finds the characters that follow a space.
    for (size_t i = 0; i < value.size();) {
        // The call returns how many bytes it read, so i moves to the next character and not into
        // the middle of this one.
        if (i == 0 || value[i - 1] == ' ')
            i += AppendUpperCaseCharacter(value.substr(i), out);
        else
            out += value[i++];
    }
    return out;
}

std::string DeclOfNum(int number, std::string_view title1, std::string_view title2,
                      std::string_view title5, std::string_view format) {
    static constexpr int kCases[] = {2, 0, 1, 1, 1, 2};
    const std::string_view titles[] = {title1, title2, title5};
    // Negative numbers have no word form of their own; they take the form of their magnitude.
    int n = Mathf::Abs(number);
    // The last two digits decide first: 5 to 19 take title5, so 112 does too. Otherwise the last
    // digit indexes kCases, with 5 to 9 sharing the final entry: 21 takes title1, 104 takes title2
    // and 30 takes title5.
    int form = n % 100 > 4 && n % 100 < 20 ? 2 : kCases[Mathf::Min(n % 10, 5)];
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.substr(i, 3) == "{0}") {
            out += std::to_string(number);
            // Together with the loop's own step this passes all three characters. Inserted text is
            // not scanned again, so a title containing {0} stays literal.
            i += 2;
        } else if (format.substr(i, 3) == "{1}") {
            out += titles[form];
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

Color RandomColor() {
    return {Random::Range(0.0f, 1.0f), Random::Range(0.0f, 1.0f), Random::Range(0.0f, 1.0f), 1.0f};
}

bool RandomBool(float probability) {
    return Random::value() < Mathf::Clamp01(probability);
}

int RandomSign(float probability) {
    return RandomBool(probability) ? -1 : 1;
}

int RandomRangeWithout(int min, int max, int exclusion) {
    if (exclusion < min || exclusion >= max) return Random::Range(min, max);
    // Draws from a range one shorter and moves results at or above the exclusion up by one, which
    // keeps the odds even. For 0, 5 and exclusion 2, the draws 0, 1, 2, 3 become 0, 1, 3, 4.
    int r = Random::Range(min, max - 1);
    return r >= exclusion ? r + 1 : r;
}

void SetToParent(SceneObject& object, SceneObject* parent) {
    object.SetParent(parent);
    // Local values are relative to the parent, so they are set after the new parent is in place.
    // The scale is not touched.
    object.SetLocalPosition(Vector3::zero());
    object.SetLocalRotation(Quaternion::identity());
}

void DestroyAllChild(SceneObject& object) {
    // Counting upward relies on Destroy taking effect at the end of the frame. If children left
    // the list at once, the indexes would shift and every second child would be skipped.
    for (int i = 0; i < object.childCount(); ++i)
        Destroy(*object.GetChild(i));
}

int GetParentsCount(const SceneObject& object) {
    int count = 0;
    for (const SceneObject* p = object.parent(); p; p = p->parent())
        ++count;
    return count;
}

bool Contains(int layerMask, int layer) {
    // Shifting a 32-bit value by a negative amount or by 32 and more is undefined, so such layers
    // are turned away first.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<uint32_t>(layerMask) >> layer & 1u) != 0;
}

} // namespace Extensions
