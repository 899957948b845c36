/*
 * Starts one endless routine that counts frames and writes each finished count to a label.
 */
#include "ui/FPSCounter.h"

#include "platform/core/Time.h"

#include <string>

namespace Kestrel::UI {

void FPSCounter::fields(FieldVisitor& v) {
    v("counterText", counterText);
}

void FPSCounter::OnStart() {
    StartRoutine(Count());
}

Routine FPSCounter::Count() {
    for (;;) {
        int frames = 0;
        float elapsed = 0;
        // Without this wait, the frame that closed one window would be counted again in the next.
        co_await NextFrame();
        for (;;) {
            elapsed += Time::deltaTime();
            ++frames;
            // At 0.3 s a frame the window closes after 4 frames and 1.2 s, and shows 4.
            if (elapsed >= 1.0f) break;
            co_await NextFrame();
        }
        if (Text* text = counterText.get()) text->SetText(std::to_string(frames));
    }
}

} // namespace Kestrel::UI
