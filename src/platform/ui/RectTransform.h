// The rectangle of a UI object, relative to its parent's rectangle. Anchors
// are fractions of the parent rectangle; the pivot is the point of this
// rectangle (in fractions of its size) that sits on the anchored position, so
// moving the pivot moves the drawn rectangle while the position stays. The
// object's local scale scales the rectangle about its pivot.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/UiEvents.h"

class Canvas;

class RectTransform : public Behaviour {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;    // canvas units, from the anchors to the pivot
    Vector2 sizeDelta{100, 100}; // canvas units, added to the anchors' span

    // Stretches over the whole parent rectangle.
    void Stretch();

    // The lower-left and upper-right corners relative to their anchors, in
    // canvas units. Setting one corner keeps the other where it is.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);

    // The canvas above this object (or on it), or none.
    Canvas* canvas() const;
    // Screen pixels per canvas unit (1 without a canvas).
    float scaleFactor() const;
    // Where the rectangle is on screen now.
    UiRect screenRect() const;
    // The rectangle of the parent that this one is laid out in.
    UiRect parentRect() const;

    // Pure layout: the pixel rectangle inside `parent` at `scale` pixels per unit.
    static UiRect Layout(const UiRect& parent, float scale, Vector2 anchorMin, Vector2 anchorMax,
                         Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta,
                         Vector2 localScale = {1, 1});

    void fields(FieldVisitor& v) override;
};
