// Extensions on UI rectangles: find an object's rectangle and set the inset
// of one side from its anchor.
#pragma once

class Behaviour;
class RectTransform;

namespace Extensions {

// The UI rectangle of the behaviour's scene object, or none.
RectTransform* GetRectTransform(const Behaviour& component);
// Each sets one side's inset from its anchor and keeps the other corner
// coordinate; left and bottom take the value, right and top its negation on
// the upper-right corner. They return the rectangle.
RectTransform& SetLeft(RectTransform& rect, float left);
RectTransform& SetRight(RectTransform& rect, float right);
RectTransform& SetTop(RectTransform& rect, float top);
RectTransform& SetBottom(RectTransform& rect, float bottom);

} // namespace Extensions
