// The colour of a UI graphic in the form the kit's recolouring routines take
// (color() and SetColor()). Holds the graphic by handle, so a destroyed
// graphic reads white and is left alone.
#pragma once

#include "platform/ui/Graphic.h"

namespace Kestrel::UI {

struct GraphicColor {
    Ref<Graphic> graphic;

    Color color() const { return graphic ? graphic->color : Color::white(); }
    void SetColor(Color c) {
        if (graphic) graphic->color = c;
    }
};

} // namespace Kestrel::UI
