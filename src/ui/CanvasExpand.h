// Keeps the whole reference canvas on any screen: on screens narrower than
// the reference's aspect (tall phones) the canvas scaler follows the width,
// on wider ones (tablets) the height, so no side of the layout is cut off.
#pragma once

#include "platform/ui/Canvas.h"

namespace Kestrel::UI {

class CanvasExpand : public Behaviour {
public:
    // The match (0 = width, 1 = height) that fits `reference` inside `screen`.
    static float MatchFor(Vector2 screen, Vector2 reference);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Fit();
    Ref<Canvas> canvas_;
};

} // namespace Kestrel::UI
