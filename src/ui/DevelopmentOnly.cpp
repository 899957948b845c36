#include "ui/DevelopmentOnly.h"

#include "platform/core/SceneObject.h"

namespace Kestrel::UI {

bool DevelopmentOnly::IsDevelopmentBuild() {
#ifdef VOLLEY_DEV_BUILD
    return true;
#else
    return false;
#endif
}

void DevelopmentOnly::OnCreate() {
    if (!IsDevelopmentBuild()) object().SetActive(false);
}

} // namespace Kestrel::UI
