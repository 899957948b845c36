// Pointer events of the UI: what a handler gets, and the interfaces that
// behaviours implement to receive them. Handlers are found from the topmost
// raycast target under the pointer upwards through its parents.
#pragma once

#include "platform/core/Vector2.h"

// Screen rectangle in pixels; x, y is the bottom-left corner.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

struct PointerEventData {
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // pixels moved since the previous drag event
    Vector2 pressPosition;  // where the press began
    int pointerId = 0;      // 0: the mouse; touches use their own ids
    bool cancelled = false; // on an up: another finger joined the press, so no click follows
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

// Sent to the object that took the press, wherever the pointer is released,
// and when another finger joins the press (which then ends, `cancelled`).
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

// Each movement of a held pointer, to the object that took the press.
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

// A press and a release over the same object.
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
