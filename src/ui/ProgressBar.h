// A filling bar with its progress in figures.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

#include <string>

namespace Kestrel::UI {

class ProgressBar : public Behaviour {
public:
    Ref<Image> bar;               // designer-set: a Filled image
    Ref<Text> text;               // designer-set
    std::string format = "{0} %"; // designer-set
    float fillDuration = 0.25f;   // designer-set: seconds of each fill tween

    void fields(FieldVisitor& v) override;

    // Empty bar, "0 %".
    void ResetProgress();
    // Fills to `progress` (0..1, not clamped); {0} is progress x 100.
    void SetProgress(float progress);
    // Fills to current / count; {0} is `current`, {1} `count`. A count below 1
    // is refused with an error.
    void SetProgress(int current, int count);

private:
    void Fill(float target);
};

} // namespace Kestrel::UI
