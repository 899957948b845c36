/*
 * Shows and hides a hint by switching its object on and off, and gives derived hints a shared
 * check for missing pictures.
 */
#include "ui/TutorialItem.h"

#include "kit/Extensions.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <string>

namespace Kestrel::UI {

void TutorialItem::Play() {
    StopAllRoutines();
    Extensions::SetActive(object());
}

void TutorialItem::Stop() {
    Extensions::SetInactive(object());
}

// Derived hints call this after the base Play, so the object is already visible when it returns
// false.
bool TutorialItem::Requires(const RefBase& reference, const char* field) const {
    if (reference.alive()) return true;
    Log::Warning(std::string(type().name) + " on \"" + object().name + "\" has no " + field +
                     ", so it does not animate",
                 this);
    return false;
}

} // namespace Kestrel::UI
