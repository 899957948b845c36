// The animated "Loading" label: the word followed by none to three dots,
// stepping `dotsSpeed` times a second while its object is active.
#pragma once

#include "platform/ui/Text.h"

#include <string>

namespace Kestrel::UI {

class LoadingScreen : public Behaviour {
public:
    Ref<Text> loadingTMP;                // designer-set
    std::string loadingText = "Loading"; // designer-set
    float dotsSpeed = 1;                 // designer-set: dot steps per second

    void fields(FieldVisitor& v) override;

protected:
    void OnUpdate() override;
};

} // namespace Kestrel::UI
