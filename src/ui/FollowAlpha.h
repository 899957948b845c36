// Keeps the canvas group on its object as opaque as a source graphic, so that
// what lies on a fading cover (the loading label on the fader) fades with it.
#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace Kestrel::UI {

class FollowAlpha : public Behaviour {
public:
    Ref<Graphic> source; // designer-set

    void fields(FieldVisitor& v) override;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    Ref<CanvasGroup> group_;
};

} // namespace Kestrel::UI
