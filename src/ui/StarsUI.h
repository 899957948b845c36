// A row of stars, filled from the left.
#pragma once

#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

namespace Kestrel::UI {

class StarsUI : public Behaviour {
public:
    std::vector<Ref<Image>> stars;  // designer-set: the slots, left to right
    std::string starIcon;           // designer-set: sprite of a filled star
    std::string starBackgroundIcon; // designer-set: sprite of an empty slot

    void fields(FieldVisitor& v) override;

    // The first `count` slots show a filled star, the rest an empty one.
    void SetCount(int count);
};

} // namespace Kestrel::UI
