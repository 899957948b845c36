/*
 * Finds the canvas group once at creation, then copies the source graphic's alpha onto it in each
 * late update.
 */
#include "ui/FollowAlpha.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Kestrel::UI {

void FollowAlpha::fields(FieldVisitor& v) {
    v("source", source);
}

void FollowAlpha::OnCreate() {
    group_ = object().GetBehaviour<CanvasGroup>();
    if (!group_)
        Log::Error("FollowAlpha on '" + object().name + "': no CanvasGroup on its object", this);
}

void FollowAlpha::OnLateUpdate() {
    CanvasGroup* group = group_.get();
    Graphic* from = source.get();
    // With either one missing, nothing is written and the group keeps its alpha.
    if (group && from) group->alpha = from->color.a;
}

} // namespace Kestrel::UI
