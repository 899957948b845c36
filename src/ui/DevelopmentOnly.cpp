/*
 * Switches its object off at creation unless TesterTools reports a development build.
 */
#include "ui/DevelopmentOnly.h"

#include "flow/TesterTools.h"
#include "platform/core/SceneObject.h"

namespace Kestrel::UI {

void DevelopmentOnly::OnCreate() {
    if (!TesterTools::DevelopmentBuild()) object().SetActive(false);
}

} // namespace Kestrel::UI
