/*
 * Turns progress, given as a fraction or as steps out of a total, into a tween of the bar's fill
 * and a formatted label. The text takes the new figures at once, while the bar needs fillDuration
 * to reach them.
 */
#include "ui/ProgressBar.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiTweens.h"
#include "ui/UiFormat.h"

namespace Kestrel::UI {

void ProgressBar::fields(FieldVisitor& v) {
    v("bar", bar);
    v("text", text);
    v("format", format);
    v("fillDuration", fillDuration);
}

void ProgressBar::ResetProgress() {
    SetProgress(0.0f);
}

void ProgressBar::SetProgress(float progress) {
    Fill(progress);
    if (Text* t = text.get()) t->SetText(FormatComposite(format, {FormatFloat(progress * 100)}));
}

void ProgressBar::SetProgress(int current, int count) {
    if (count < 1) {
        Log::Error("ProgressBar on '" + object().name + "': a count of " + std::to_string(count) +
                       " steps cannot be shown; the bar is left as it was",
                   this);
        return;
    }
    // Both values are cast because integer division would give 0 for 3 of 5 instead of 0.6.
    Fill(static_cast<float>(current) / static_cast<float>(count));
    // A format that suits steps is "{0}/{1}", which reads "3/5" for 3 of 5.
    if (Text* t = text.get())
        t->SetText(FormatComposite(format, {std::to_string(current), std::to_string(count)}));
}

void ProgressBar::Fill(float target) {
    if (Image* image = bar.get()) UiTweens::Fill(*image, target, fillDuration);
}

} // namespace Kestrel::UI
