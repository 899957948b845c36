/*
 * Changes one offset coordinate at a time and passes the other back unchanged. Left and bottom
 * belong to the minimum corner, right and top to the maximum one.
 */
#include "kit/RectExtensions.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Extensions {

RectTransform* GetRectTransform(const Behaviour& component) {
    return component.object().GetBehaviour<RectTransform>();
}

RectTransform& SetLeft(RectTransform& rect, float left) {
    rect.SetOffsetMin({left, rect.offsetMin().y});
    return rect;
}

RectTransform& SetRight(RectTransform& rect, float right) {
    // The maximum corner moves inward on negative values: an inset of 10 is stored as -10.
    rect.SetOffsetMax({-right, rect.offsetMax().y});
    return rect;
}

RectTransform& SetTop(RectTransform& rect, float top) {
    rect.SetOffsetMax({rect.offsetMax().x, -top});
    return rect;
}

RectTransform& SetBottom(RectTransform& rect, float bottom) {
    rect.SetOffsetMin({rect.offsetMin().x, bottom});
    return rect;
}

} // namespace Extensions
