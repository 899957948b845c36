// The typed hint: a text that writes itself one character at a time. The
// message is what the text element holds when the hint starts.
#pragma once

#include "platform/ui/Text.h"
#include "ui/TutorialItem.h"

namespace Kestrel::UI {

class Tutorial_TypeText : public TutorialItem {
public:
    enum class TimeType { TimeForEachChar = 0, FullTime = 1 };

    Ref<Text> text;                                // the text to type
    float time = 0.06f;                            // seconds per character, or for the whole text
    TimeType timeType = TimeType::TimeForEachChar; // how `time` is meant

    void fields(FieldVisitor& v) override;

    // Shows the hint, empties the text and types it again: the first character
    // one interval after the call, the last one (with FullTime) `time` after it.
    void Play() override;
};

} // namespace Kestrel::UI

VOLLEY_ENUM(Kestrel::UI::Tutorial_TypeText::TimeType, {{"TimeForEachChar", 0}, {"FullTime", 1}});
