// Text elements of the UI, in DejaVu Sans: a size in canvas units (the line
// height), a colour, a nine-position alignment, optional wrapping at the
// rectangle's width and an optional best fit that shrinks the size (down to
// minSize) until the text fits the rectangle.
#pragma once

#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
VOLLEY_ENUM(TextAlign, {{"UpperLeft", 0},
                        {"UpperCenter", 1},
                        {"UpperRight", 2},
                        {"MiddleLeft", 3},
                        {"MiddleCenter", 4},
                        {"MiddleRight", 5},
                        {"LowerLeft", 6},
                        {"LowerCenter", 7},
                        {"LowerRight", 8}});

// Outside a canvas the same element shows as a label in the 3D scene: it keeps
// a TextLabel on its object in step (size in world units there).
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    bool bestFit = false;
    float minSize = 10;

    void SetText(std::string t) { text = std::move(t); }

    struct Layout {
        std::vector<std::string> lines;
        float size = 0;              // canvas units used
        float scale = 1;             // screen pixels per font pixel
        std::vector<float> lineX;    // pen start of each line, pixels
        std::vector<float> baseline; // of each line, pixels
    };
    Layout ComputeLayout(const UiRect& rect, float canvasScale) const;
    // Where a caret after the last character goes: its bottom and height, pixels.
    UiRect CaretRect(const UiRect& rect, float canvasScale) const;

    void Populate(UiDrawList& list, const UiDrawContext& context) const override;
    void fields(FieldVisitor& v) override;

    // Bakes the UI font now rather than at the first text drawn; safe on a
    // thread of its own while nothing draws yet.
    static void PrepareFont();

protected:
    void OnEnable() override;
    void OnLateUpdate() override;
};
