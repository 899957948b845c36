#include "ui/CanvasExpand.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Kestrel::UI {

float CanvasExpand::MatchFor(Vector2 screen, Vector2 reference) {
    // Wider than the reference: the height is the tighter side.
    return screen.x * reference.y > reference.x * screen.y ? 1.0f : 0.0f;
}

void CanvasExpand::OnCreate() {
    canvas_ = object().GetBehaviour<Canvas>();
    if (!canvas_)
        Log::Error("CanvasExpand on '" + object().name + "': no Canvas on its object", this);
    Fit();
}

// The screen may change size at any time (a rotated phone, a resized window).
void CanvasExpand::OnUpdate() {
    Fit();
}

void CanvasExpand::Fit() {
    Canvas* canvas = canvas_.get();
    if (!canvas) return;
    const UiScreen s = canvas->screen();
    canvas->matchWidthOrHeight =
        MatchFor({float(s.width), float(s.height)}, canvas->referenceResolution);
}

} // namespace Kestrel::UI
